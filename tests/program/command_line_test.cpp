#include "../support/command_line_fixture.h"
#include "../support/emulator.h"
#include "../support/same_text.h"
#include "../support/text_model.h"

#include <gtest/gtest-spi.h>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::string_literals;

namespace {

const std::string sample = "\x00\x01\x0a\x0d\x1a\xff some bytes, then a line \n and more"s;

// Every way in and out converts exactly: bytes that a text mode would
// change or stop at, an existing output replaced (not appended to), standard
// output appending where it was opened to append, a file that reports no
// size (as those under /proc) read to its end, and look-alikes of the help
// options and a lone hyphen taken as file names.
TEST_F(command_line, converts_from_each_input_to_each_output)
{
    const std::string awkward = std::string("\x0a\x0d\x1a\x00\x0d\x0a", 6) + sample;
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        run_options options;
        std::string written_to;  // the file the text goes to; empty for standard output
        std::string text;
    } cases[] = {
        {"standard input to standard output", {}, with_input(awkward), "", model_text(awkward)},
        {"empty argument vector", {}, without_argument_vector(with_input(sample)), "", model_text(sample)},
        {"file to standard output", {"in.bin"}, {}, "", model_text(sample)},
        {"file to an existing file", {"in.bin", "out.txt"}, {}, "out.txt", model_text(sample)},
        {"file to appending standard output",
         {"in.bin"},
         with_standard_output({output_to::file, "log.txt"}),
         "log.txt",
         "earlier\n" + model_text(sample)},
        {"file that reports no size",
         {"/proc/self/cmdline"},
         {},
         "",
         model_text(std::string("hexinit\0/proc/self/cmdline\0", 27))},
        {"look-alike names", {"-H", "-"}, {}, "-", model_text(sample)},
    };
    for (const auto& c : cases) {
        // The emulator gives every program it starts an argv[0].
        if (c.options.empty_argument_vector && programs_run_under_emulator())
            continue;
        write_file("in.bin", sample);
        write_file("-H", sample);
        write_file("out.txt", std::string(5000, 'z'));
        write_file("log.txt", "earlier\n");
        const run_result result = run(c.arguments, c.options);
        EXPECT_EQ(result.status, 0) << c.name;
        EXPECT_EQ(result.errors, "") << c.name;
        EXPECT_SAME_TEXT(c.written_to.empty() ? result.output : read_file(c.written_to), c.text) << c.name;
        if (!c.written_to.empty()) {
            EXPECT_SAME_TEXT(result.output, "") << c.name;
        }
    }
}

// Text for the bytes a slow producer has sent reaches standard output while
// the program waits for more.
TEST_F(command_line, shows_output_as_standard_input_arrives)
{
    run_options options;
    options.arguments = {"hexinit"};
    running_program running(program(), options);
    std::string sent;
    std::string text;
    for (const std::string piece : {"abc", "defghijklmn"}) {
        write_all(running.input(), piece);
        const std::string so_far = model_text(sent += piece);
        read_until(running.output(), text, so_far.size() - 3, 10);
        EXPECT_EQ(text, so_far.substr(0, so_far.size() - 3));
    }
    running.close_input();
    read_until(running.output(), text, model_text(sent).size(), 10);
    running.close_output();
    EXPECT_EQ(text, model_text(sent));
    EXPECT_EQ(running.wait().status, 0);
}

// A pipe to standard output is grown to 1 MiB, where the system allows it,
// so that the program does not wait for its reader every few lines.
TEST_F(command_line, grows_a_pipe_on_standard_output)
{
    std::mt19937_64 random(8);
    const std::string bytes = random_bytes(200000, random);
    write_file("in.bin", bytes);
    run_options options;
    options.arguments = {"hexinit", "in.bin"};
    running_program running(program(), options);
    running.close_input();
    std::string text;
    read_until(running.output(), text, std::string::npos, 10);
    const int capacity = fcntl(running.output(), F_GETPIPE_SZ);
    running.close_output();
    EXPECT_EQ(running.wait().status, 0);
    EXPECT_SAME_TEXT(text, model_text(bytes));
    if (geteuid() != 0 && std::stoi(read_file("/proc/sys/fs/pipe-max-size")) < (1 << 20))
        GTEST_SKIP() << "this system limits pipes to less than 1 MiB";
    EXPECT_EQ(capacity, 1 << 20);
}

// A created file may be read and written by all, less what the umask takes
// away; umasks 0 and 002 tell that from any fixed mode such as 0644.
TEST_F(command_line, created_output_has_the_usual_permissions)
{
    write_file("in.bin", sample);
    const struct {
        mode_t umask;
        fs::perms permissions;
    } cases[] = {
        {0, static_cast<fs::perms>(0666)},
        {002, static_cast<fs::perms>(0664)},
        {027, static_cast<fs::perms>(0640)},
    };
    for (const auto& c : cases) {
        fs::remove("new.txt");
        const mode_t previous = umask(c.umask);
        const run_result result = run({"in.bin", "new.txt"});
        umask(previous);
        EXPECT_EQ(result.status, 0) << "umask " << std::oct << c.umask;
        EXPECT_EQ(fs::status("new.txt").permissions(), c.permissions) << "umask " << std::oct << c.umask;
    }
}

// Help wins wherever it stands, even among too many arguments; too many
// arguments without it fail with status 1. Either way the usage text names
// the program as it was started, and no named file is read, created or
// changed. The name it was started by is not looked at for help.
TEST_F(command_line, prints_usage_for_help_and_for_too_many_arguments)
{
    write_file("in.bin", sample);
    write_file("existing.txt", "keep");
    const struct {
        std::vector<std::string> arguments;  // the first names the program
        int status;
    } cases[] = {
        {{"./some/name", "-h"}, 0},
        {{"./some/name", "--help"}, 0},
        {{"./some/name", "/?"}, 0},
        {{"hexinit", "missing.bin", "--help"}, 0},
        {{"hexinit", "missing.bin", "existing.txt", "-h"}, 0},
        {{"hexinit", "missing.bin", "new.txt", "third", "/?", "fifth"}, 0},
        {{"hexinit", "in.bin", "new.txt", "third"}, 1},
        {{"hexinit", "in.bin", "existing.txt", "c", "d"}, 1},
    };
    for (const auto& c : cases) {
        run_options options;
        options.arguments = c.arguments;
        const run_result result = run_program(program(), options);
        const std::string shown = testing::PrintToString(c.arguments);
        EXPECT_EQ(result.status, c.status) << shown;
        EXPECT_SAME_TEXT(result.output, usage_for(c.arguments[0])) << shown;
        EXPECT_EQ(result.errors, "") << shown;
        EXPECT_SAME_TEXT(read_file("existing.txt"), "keep") << shown;
        EXPECT_FALSE(fs::exists("new.txt")) << shown;
    }
    // The name the program was started by is no option.
    run_options named_like_help;
    named_like_help.arguments = {"-h", "in.bin"};
    const run_result converted = run_program(program(), named_like_help);
    EXPECT_EQ(converted.status, 0);
    EXPECT_SAME_TEXT(converted.output, model_text(sample));
}

// Each failure gives status 2 and one line on standard error, naming the
// file and why. An input that cannot be opened leaves the output neither
// created nor emptied; the same file as input and output, however it is
// named, is refused before anything is written; a read that fails after the
// open still closes the list.
TEST_F(command_line, failures_are_reported_with_status_2)
{
    write_file("in.bin", sample);
    write_file("existing.txt", "keep");
    write_file("data.bin", sample);
    fs::create_directory("folder");
    fs::create_directory("sub");
    fs::create_hard_link("data.bin", "hard.bin");
    fs::create_symlink("data.bin", "soft.bin");
    struct failure {
        std::vector<std::string> arguments;
        run_options options;
        std::string errors;
        std::string output;  // on standard output
    };
    std::vector<failure> cases = {
        {{"/proc/self/mem"}, {}, "hexinit: /proc/self/mem: Input/output error\n", "{\n}\n"},
        {{}, with_standard_input({input_from::closed}), "hexinit: standard input: Bad file descriptor\n", ""},
        // A directory as standard input is open already: reading it fails, and the list is closed.
        {{}, with_standard_input({input_from::file, "folder"}), "hexinit: standard input: Is a directory\n", "{\n}\n"},
        {{"in.bin", "no/such/folder/out.txt"}, {}, "hexinit: no/such/folder/out.txt: No such file or directory\n", ""},
        {{"in.bin", "folder"}, {}, "hexinit: folder: Is a directory\n", ""},
        {{"in.bin", "/dev/full"}, {}, "hexinit: /dev/full: No space left on device\n", ""},
        {{"in.bin"},
         with_standard_output({output_to::file, "/dev/full"}),
         "hexinit: standard output: No space left on device\n",
         ""},
        {{"in.bin"}, with_standard_output({output_to::closed}), "hexinit: standard output: Bad file descriptor\n", ""},
        // The usage text counts as output too.
        {{"-h"},
         with_standard_output({output_to::file, "/dev/full"}),
         "hexinit: standard output: No space left on device\n",
         ""},
        // Standard output appending to the input would never reach the
        // input's end (past the test's file size limit the program fails instead).
        {{"soft.bin"},
         with_standard_output({output_to::file, "data.bin"}),
         "hexinit: standard output: input and output are the same file\n",
         ""},
    };
    // Look-alikes of the help options, and a lone hyphen, are file names.
    for (const std::string name : {"-H", "-help", "--Help", "/h", "-?", "-"})
        cases.push_back({{name}, {}, "hexinit: " + name + ": No such file or directory\n", ""});
    // A name shows as it is, or, where it is empty or would not keep the
    // message on one line as it is, quoted and escaped.
    const struct {
        std::string input;
        std::string shown;
        std::string reason;
    } unopenable[] = {
        {"missing.bin", "missing.bin", "No such file or directory"},
        {"", "\"\"", "No such file or directory"},
        {"folder", "folder", "Is a directory"},
        {"existing.txt/inside", "existing.txt/inside", "Not a directory"},
        {"two\nlines.bin", "\"two\\nlines.bin\"", "No such file or directory"},
        {"cr\r\t\x1b[2J\x7f", "\"cr\\r\\t\\x1b[2J\\x7f\"", "No such file or directory"},
        {"say \"a\\b\"\n", "\"say \\\"a\\\\b\\\"\\n\"", "No such file or directory"},
        {"say \"a\\b\"", "say \"a\\b\"", "No such file or directory"},
    };
    for (const auto& c : unopenable) {
        for (const std::vector<std::string>& arguments :
             std::vector<std::vector<std::string>>{{c.input, "existing.txt"}, {c.input, "new.txt"}, {c.input}})
            cases.push_back({arguments, {}, "hexinit: " + c.shown + ": " + c.reason + "\n", ""});
    }
    cases.push_back(
        {{"in.bin", "no\nsuch/out.txt"}, {}, "hexinit: \"no\\nsuch/out.txt\": No such file or directory\n", ""});
    // A closed standard output is not the file that /dev/stdout names.
    cases.push_back({{"in.bin", "/dev/stdout"},
                     with_standard_output({output_to::closed}),
                     "hexinit: /dev/stdout: No such file or directory\n",
                     ""});
    for (const std::string& output :
         {"data.bin"s, "./data.bin"s, "sub/../data.bin"s, "hard.bin"s, "soft.bin"s, (folder_ / "data.bin").string()})
        cases.push_back(
            {{"data.bin", output}, {}, "hexinit: " + output + ": input and output are the same file\n", ""});

    for (const auto& c : cases) {
        const std::string shown = testing::PrintToString(c.arguments);
        const run_result result = run(c.arguments, c.options);
        EXPECT_EQ(result.status, 2) << shown;
        EXPECT_SAME_TEXT(result.output, c.output) << shown;
        EXPECT_EQ(result.errors, c.errors) << shown;
        EXPECT_SAME_TEXT(read_file("existing.txt"), "keep") << shown;
        EXPECT_FALSE(fs::exists("new.txt")) << shown;
        EXPECT_SAME_TEXT(read_file("data.bin"), sample) << shown;
    }
    // Character devices such as the null device are no such hazard.
    EXPECT_EQ(run({"/dev/null", "/dev/null"}).status, 0);
}

// The bounds every run has, so that a faulty program can neither run nor
// write without end: past its time limit it is killed and the test fails,
// and a file it writes stops growing at the size limit, where writing fails.
TEST_F(command_line, runs_are_bounded_in_time_and_file_size)
{
    run_options waiting;
    waiting.arguments = {"hexinit"};
    waiting.time_limit_seconds = 1;
    running_program endless(program(), waiting);  // its standard input stays open
    run_result killed;
    EXPECT_NONFATAL_FAILURE(killed = endless.wait(), "was killed");
    EXPECT_EQ(killed.signal, SIGKILL);

    write_file("out.txt", "");
    const run_options to_file = with_standard_output({output_to::file, "out.txt"});
    const run_result too_large = run({"/dev/zero"}, to_file);
    EXPECT_EQ(too_large.status, 2);
    EXPECT_EQ(too_large.errors, "hexinit: standard output: File too large\n");
    EXPECT_EQ(fs::file_size("out.txt"), file_size_limit);
}

}  // namespace
