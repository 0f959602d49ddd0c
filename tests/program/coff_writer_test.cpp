// hexinit_coff as the CMake functions run it: the object of a file, read
// back, and each mistake or failure reported, with no object left behind.

#include "../support/coff_reader.h"
#include "../support/fresh_folder.h"
#include "../support/process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

class coff_writer : public in_fresh_folder {
protected:
    run_result run(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), "hexinit_coff");
        run_options options;
        options.arguments = std::move(arguments);
        return run_program(HEXINIT_COFF_EXECUTABLE, options);
    }

    static void write_file(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    static std::string read_file(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }
};

// Bytes of every value, past one block of the copy, with the options the
// CMake functions pass.
TEST_F(coff_writer, writes_the_object_of_a_file)
{
    std::string bytes;
    for (int i = 0; i < (3 << 20) + 17; ++i)
        bytes += static_cast<char>(i * 7 + i / 256);
    write_file("in.bin", bytes);
    write_file("out.obj", "an older object");
    const run_result result = run({"--machine", "x86", "--name", "blob", "--section", ".hexinit_placed", "--alignment",
                                   "256", "--nul-terminated", "--export", "in.bin", "out.obj"});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    const coff_read object = read_coff(read_file("out.obj"));
    EXPECT_EQ(object.machine, 0x014c);
    EXPECT_EQ(object.section(".hexinit_placed").bytes, bytes + '\0');
    EXPECT_EQ(object.section(".hexinit_placed").characteristics & 0x00f00000u, 0x00900000u);
    EXPECT_EQ(object.symbol("_blob").section, 1);
    EXPECT_EQ(object.symbol("_blob_size").section, 2);
    EXPECT_NE(object.section(".drectve").bytes.find("-export:_blob,data"), std::string::npos);
}

// For GNU ld (MinGW, Cygwin), which puts x86's _ before a directive's
// name itself, the exports name the C names.
TEST_F(coff_writer, exports_by_c_names_for_gnu_ld)
{
    write_file("in.bin", "bytes");
    const run_result result = run({"--machine", "x86", "--name", "blob", "--export-for-gnu-ld", "in.bin", "out.obj"});
    ASSERT_EQ(result.status, 0) << result.errors;
    const coff_read object = read_coff(read_file("out.obj"));
    EXPECT_EQ(object.symbol("_blob").section, 1);
    const std::string directives = " " + object.section(".drectve").bytes + " ";
    EXPECT_NE(directives.find(" -export:blob,data "), std::string::npos) << directives;
    EXPECT_NE(directives.find(" -export:blob_size,data "), std::string::npos) << directives;
}

// Each mistake in the arguments: status 1 and the usage; each failure of
// a file: status 2 and one line that names it. No object is made.
TEST_F(coff_writer, reports_each_mistake_and_failure)
{
    write_file("in.bin", "bytes");
    fs::create_directory("folder");
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    } cases[] = {
        {{"--name", "a", "in.bin", "out.obj"}, 1, "hexinit_coff: --machine and --name are needed\n"},
        {{"--machine", "mips", "--name", "a", "in.bin", "out.obj"},
         1,
         "hexinit_coff: --machine is x64, x86 or arm64, not \"mips\"\n"},
        {{"--machine", "x64", "--name", "2a", "in.bin", "out.obj"},
         1,
         "hexinit_coff: --name \"2a\" is not a C identifier\n"},
        {{"--machine", "x64", "--name", "a", "--alignment", "16384", "in.bin", "out.obj"},
         1,
         "hexinit_coff: --alignment \"16384\" is not a power of two from 1 to 8192\n"},
        {{"--machine", "x64", "--name", "a", "--alignment", "3", "in.bin", "out.obj"},
         1,
         "hexinit_coff: --alignment \"3\" is not a power of two from 1 to 8192\n"},
        {{"--machine", "x64", "--name", "a", "--align", "4", "in.bin", "out.obj"},
         1,
         "hexinit_coff: unknown option \"--align\"\n"},
        {{"--machine", "x64", "--name", "a", "in.bin"},
         1,
         "hexinit_coff: an input file and an output file are needed\n"},
        {{"--machine", "x64", "--name", "a", "in.bin", "out.obj", "third.obj"},
         1,
         "hexinit_coff: an input file and an output file are needed\n"},
        {{"--machine", "x64", "--name", "a", "--section"}, 1, "hexinit_coff: --section needs a value\n"},
        {{"--machine", "x64", "--name", "a", "--section", "", "in.bin", "out.obj"},
         1,
         "hexinit_coff: --section needs a name\n"},
        {{"--machine", "x64", "--name", "a", "--alignment", "0", "in.bin", "out.obj"},
         1,
         "hexinit_coff: --alignment \"0\" is not a power of two from 1 to 8192\n"},
        {{"--machine", "x64", "--name", "a-b", "in.bin", "out.obj"},
         1,
         "hexinit_coff: --name \"a-b\" is not a C identifier\n"},
        {{"--machine", "x64", "--name", "a", "missing.bin", "out.obj"},
         2,
         "hexinit_coff: missing.bin: No such file or directory\n"},
        {{"--machine", "x64", "--name", "a", "folder", "out.obj"},
         2,
         "hexinit_coff: folder: not a regular file, whose size is known before it is read\n"},
        {{"--machine", "x64", "--name", "a", "in.bin", "./in.bin"},
         2,
         "hexinit_coff: ./in.bin: input and output are the same file\n"},
        {{"--machine", "x64", "--name", "a", "in.bin", "no/such/folder/out.obj"},
         2,
         "hexinit_coff: no/such/folder/out.obj: No such file or directory\n"},
    };
    for (const auto& c : cases) {
        const run_result result = run(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.message;
        EXPECT_EQ(result.errors.substr(0, result.errors.find('\n') + 1), c.message);
        EXPECT_EQ(result.output, "") << c.message;
        EXPECT_FALSE(fs::exists("out.obj")) << c.message;
        EXPECT_EQ(read_file("in.bin"), "bytes") << c.message;
    }
    const run_result help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind("Usage: hexinit_coff --machine x64|x86|arm64 --name <c_identifier>", 0), 0u)
        << help.output;
}

// What the CMake functions may ask for is taken: names of every letter,
// digit and the underscore, and every alignment up to the largest, 8192;
// an array without --nul-terminated holds its bytes alone, in its own
// section unless one is named.
TEST_F(coff_writer, takes_every_name_and_alignment_that_may_be_asked_for)
{
    write_file("in.bin", "bytes\xff");
    const struct {
        std::string name;
        std::string alignment;
        std::uint32_t flag;
    } cases[] = {
        {"AZaz_09", "1", 0x00100000}, {"_9", "2", 0x00200000}, {"Z", "4096", 0x00d00000},
        {"z", "8192", 0x00e00000},    {"a", "16", 0x00500000},
    };
    for (const auto& c : cases) {
        fs::remove("out.obj");
        const run_result result =
            run({"--machine", "x64", "--name", c.name, "--alignment", c.alignment, "in.bin", "out.obj"});
        ASSERT_EQ(result.status, 0) << c.name << ": " << result.errors;
        EXPECT_EQ(result.errors, "") << c.name;
        const coff_read object = read_coff(read_file("out.obj"));
        const coff_section_read& data = object.section(".rdata$" + c.name);
        EXPECT_EQ(data.bytes, "bytes\xff") << c.name;
        EXPECT_EQ(data.characteristics & 0x00f00000u, c.flag) << c.name;
        EXPECT_EQ(object.symbol(c.name).section, 1) << c.name;
    }
}

// A file that ends before the size it had when it was opened (a FIFO is
// refused; /proc's files say they are empty and then hold bytes): the
// object would say one size and hold another, and is not made.
TEST_F(coff_writer, refuses_a_file_that_is_not_the_size_it_said)
{
    const run_result result = run({"--machine", "x64", "--name", "a", "/proc/version", "out.obj"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.errors, "hexinit_coff: /proc/version: changed while it was read\n");
    EXPECT_FALSE(fs::exists("out.obj"));
}

// A file cut, grown or rewritten while it is read (by another program;
// here the fault library, once the first block is read), its modification
// time put back too, is refused in the same way: the object would hold
// other bytes than its size says, or bytes the file never held at once.
TEST_F(coff_writer, refuses_a_file_changed_while_it_is_read)
{
    for (const std::string how : {"cut", "grow", "touch", "rewrite"}) {
        write_file("in.bin", std::string((1 << 20) + 5000, 'b'));
        run_options options;
        options.arguments = {"hexinit_coff", "--machine", "x64", "--name", "a", "in.bin", "out.obj"};
        options.environment = {"HEXINIT_CHANGE_INPUT_AFTER=1000", "HEXINIT_CHANGE_INPUT=" + how,
                               "LD_PRELOAD=" FAULT_INJECTION_LIBRARY,
                               "ASAN_OPTIONS=verify_asan_link_order=0:halt_on_error=1:abort_on_error=1"};
        const run_result result = run_program(COFF_PRELOADABLE_EXECUTABLE, options);
        EXPECT_EQ(result.status, 2) << how;
        EXPECT_EQ(result.errors, "hexinit_coff: in.bin: changed while it was read\n") << how;
        EXPECT_FALSE(fs::exists("out.obj")) << how;
    }
}

// COFF's offsets are 32-bit: a file past 4 GiB (a sparse one here) is
// refused before a byte of it is read, and no object is made.
TEST_F(coff_writer, refuses_a_file_past_4_gib)
{
    write_file("huge.bin", "");
    fs::resize_file("huge.bin", (std::uintmax_t{1} << 32) + 1);
    const run_result result = run({"--machine", "arm64", "--name", "huge", "huge.bin", "out.obj"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.errors,
              "hexinit_coff: huge.bin: larger than a COFF object can hold (its offsets are 32-bit: 4 GiB in all)\n");
    EXPECT_FALSE(fs::exists("out.obj"));
}

}  // namespace
