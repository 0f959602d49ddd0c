// hexinit_coff: writes the COFF object that defines a declared array, for
// hexinit_add_declared_array's OBJECT route. The file's bytes are copied
// through in blocks, in constant memory; the object takes the output's
// place only once it is whole, as hexinit's lists do.

#include "coff_object.h"
#include "console_text.h"
#include "descriptor_io.h"
#include "output_file.h"
#include "program_arguments.h"
#include "system_files.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t block_size = std::size_t{1} << 20;

const char* const usage_text =
    "Usage: hexinit_coff --machine x64|x86|arm64 --name <c_identifier> [--section <name>]\n"
    "                    [--alignment <power of two>] [--nul-terminated] [--export | --export-for-gnu-ld]\n"
    "                    <infile> <outfile>\n"
    "\tWrites a COFF object that defines <name>, the bytes of <infile>, and <name>_size.\n";

int fail(const std::string& subject, const std::string& reason)
{
    write_text(stderr, "hexinit_coff: " + shown_name(subject) + ": " + reason + "\n");
    return 2;
}

int usage_error(const std::string& reason)
{
    write_text(stderr, "hexinit_coff: " + reason + "\n" + usage_text);
    return 1;
}

bool is_c_identifier(const std::string& name)
{
    if (name.empty() || (name[0] >= '0' && name[0] <= '9'))
        return false;
    for (const char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '_')
            return false;
    }
    return true;
}

// A power of two from 1 to the largest a COFF section asks for, or 0.
std::uint32_t alignment_named(const std::string& text)
{
    for (std::uint32_t alignment = 1; alignment <= largest_coff_alignment; alignment *= 2) {
        if (text == std::to_string(alignment))
            return alignment;
    }
    return 0;
}

struct request {
    coff_array array;
    std::string input;
    std::string output;
};

// Reads the arguments into `wanted`; an empty result, or the reason they
// are not a request.
std::string parse_arguments(const std::vector<std::string>& arguments, request& wanted)
{
    std::vector<std::string> files;
    bool machine_given = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        const bool takes_value =
            option == "--machine" || option == "--name" || option == "--section" || option == "--alignment";
        if (takes_value && i + 1 == arguments.size())
            return option + " needs a value";
        if (option == "--machine") {
            const std::optional<coff_machine> machine = coff_machine_named(arguments[++i]);
            if (!machine)
                return "--machine is x64, x86 or arm64, not \"" + arguments[i] + "\"";
            wanted.array.machine = *machine;
            machine_given = true;
        } else if (option == "--name") {
            wanted.array.name = arguments[++i];
            if (!is_c_identifier(wanted.array.name))
                return "--name \"" + wanted.array.name + "\" is not a C identifier";
        } else if (option == "--section") {
            wanted.array.section = arguments[++i];
            if (wanted.array.section.empty() || wanted.array.section.find('\0') != std::string::npos)
                return "--section needs a name";
        } else if (option == "--alignment") {
            wanted.array.alignment = alignment_named(arguments[++i]);
            if (wanted.array.alignment == 0)
                return "--alignment \"" + arguments[i] + "\" is not a power of two from 1 to 8192";
        } else if (option == "--nul-terminated") {
            wanted.array.nul_terminated = true;
        } else if (option == "--export") {
            wanted.array.exported = true;
        } else if (option == "--export-for-gnu-ld") {
            wanted.array.exported = true;
            wanted.array.for_gnu_ld = true;
        } else if (option.rfind("--", 0) == 0) {
            return "unknown option \"" + option + "\"";
        } else {
            files.push_back(option);
        }
    }
    if (!machine_given || wanted.array.name.empty())
        return "--machine and --name are needed";
    if (files.size() != 2)
        return "an input file and an output file are needed";
    wanted.input = files[0];
    wanted.output = files[1];
    return "";
}

// What copy_bytes gives for a file that ends before, or goes on after, the
// size it had when it was opened, as a file changed meanwhile does.
constexpr int input_changed = -1;

// Copies `size` bytes of `input` to `sink` in blocks, until the sink fails:
// 0, or an errno value of a failed read, or input_changed.
int copy_bytes(int input, std::uint64_t size, descriptor_text_sink& sink)
{
    std::vector<char> block(block_size);
    std::uint64_t copied = 0;
    while (sink.good()) {
        const long got = read_some(input, block.data(), block.size());
        if (got < 0)
            return errno;
        if (got == 0)
            return copied == size ? 0 : input_changed;
        copied += static_cast<std::uint64_t>(got);
        if (copied > size)
            return input_changed;
        sink.put(block.data(), static_cast<std::size_t>(got));
    }
    return 0;
}

int write_object(const request& wanted)
{
    const int input = open_input_file(wanted.input.c_str());
    const std::optional<file_facts> input_file = input >= 0 ? describe_file(input) : std::nullopt;
    if (!input_file)
        return fail(wanted.input, std::strerror(errno));
    // The headers say the size before the bytes: it must be known first.
    if (input_file->kind != file_kind::regular)
        return fail(wanted.input, "not a regular file, whose size is known before it is read");
    const std::optional<coff_object> object = coff_object_around(wanted.array, input_file->size);
    if (!object)
        return fail(wanted.input, "larger than a COFF object can hold (its offsets are 32-bit: 4 GiB in all)");

    int error = 0;
    std::optional<output_file> output = open_output(wanted.output.c_str(), *input_file, error);
    if (!output)
        return fail(wanted.output,
                    error == output_is_the_input ? "input and output are the same file" : std::strerror(error));
    descriptor_text_sink sink(output->descriptor(), output->largest_write());
    sink.put(object->head.data(), object->head.size());
    int read_error = copy_bytes(input, input_file->size, sink);
    // Bytes rewritten in place, though the size stays, make an object of
    // bytes that the file never held at once.
    if (read_error == 0 && changed_since(input, *input_file))
        read_error = input_changed;
    sink.put(object->tail.data(), object->tail.size());
    close_file(input);

    const bool finished = read_error == 0 && sink.good() ? output->commit() : output->abandon();
    if (read_error != 0)
        return fail(wanted.input,
                    read_error == input_changed ? "changed while it was read" : std::strerror(read_error));
    if (!sink.good())
        return fail(wanted.output, std::strerror(sink.error()));
    if (!finished)
        return fail(wanted.output, std::strerror(errno));
    return 0;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t* argv[])
#else
int main(int argc, char* argv[])
#endif
{
    const std::vector<std::string> arguments = program_arguments(argc, argv);
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "-h" || arguments[i] == "--help")
            return write_text(stdout, usage_text) ? 0 : 2;
    }
    request wanted;
    const std::string mistake = parse_arguments(arguments, wanted);
    if (!mistake.empty())
        return usage_error(mistake);
    return write_object(wanted);
}
