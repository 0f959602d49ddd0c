#include "command_line_fixture.h"
#include "same_text.h"
#include "text_model.h"

#include <gtest/gtest-spi.h>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::string_literals;

namespace {

const std::string sample = "\x00\x01\x0a\x0d\x1a\xff some bytes, then a line \n and more"s;

TEST_F(command_line, converts_standard_input_to_standard_output)
{
    run_options options;
    options.input = std::string("\x0a\x0d\x1a\x00\x0d\x0a", 6) + sample;
    const run_result result = run({}, options);
    EXPECT_EQ(result.status, 0);
    EXPECT_SAME_TEXT(result.output, model_text(options.input));
    EXPECT_EQ(result.errors, "");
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

TEST_F(command_line, converts_a_file_to_standard_output_or_to_a_file)
{
    write_file("in.bin", sample);
    const run_result to_standard_output = run({"in.bin"});
    EXPECT_EQ(to_standard_output.status, 0);
    EXPECT_SAME_TEXT(to_standard_output.output, model_text(sample));
    EXPECT_EQ(to_standard_output.errors, "");

    // An existing output file is replaced, not appended to.
    write_file("out.txt", std::string(5000, 'z'));
    const run_result to_file = run({"in.bin", "out.txt"});
    EXPECT_EQ(to_file.status, 0);
    EXPECT_SAME_TEXT(to_file.output, "");
    EXPECT_EQ(to_file.errors, "");
    EXPECT_SAME_TEXT(read_file("out.txt"), model_text(sample));
}

// Standard output redirected to append to a file appends to it.
TEST_F(command_line, appends_where_standard_output_appends)
{
    write_file("in.bin", sample);
    write_file("log.txt", "earlier\n");
    run_options appending;
    appending.output_file = "log.txt";
    const run_result result = run({"in.bin"}, appending);
    EXPECT_EQ(result.status, 0);
    EXPECT_SAME_TEXT(read_file("log.txt"), "earlier\n" + model_text(sample));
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

TEST_F(command_line, help_prints_usage_with_the_started_name)
{
    for (const std::string option : {"-h", "--help", "/?"}) {
        run_options options;
        options.arguments = {"./some/name", option};
        const run_result result = run_program(program(), options);
        EXPECT_EQ(result.status, 0) << option;
        EXPECT_SAME_TEXT(result.output, usage_for("./some/name")) << option;
        EXPECT_EQ(result.errors, "") << option;
    }
}

// Help wins wherever it stands, even among too many arguments, and no named
// file is read, created or changed.
TEST_F(command_line, help_anywhere_touches_no_file)
{
    write_file("existing.txt", "keep");
    const std::vector<std::vector<std::string>> cases = {
        {"missing.bin", "--help"},
        {"missing.bin", "existing.txt", "-h"},
        {"missing.bin", "new.txt", "third", "/?", "fifth"},
    };
    for (const auto& arguments : cases) {
        const run_result result = run(arguments);
        EXPECT_EQ(result.status, 0);
        EXPECT_SAME_TEXT(result.output, usage_for("hexinit"));
        EXPECT_EQ(result.errors, "");
    }
    EXPECT_SAME_TEXT(read_file("existing.txt"), "keep");
    EXPECT_FALSE(fs::exists("new.txt"));
}

TEST_F(command_line, too_many_arguments_print_usage_and_touch_no_file)
{
    write_file("in.bin", sample);
    write_file("existing.txt", "keep");
    for (const auto& arguments : std::vector<std::vector<std::string>>{{"in.bin", "new.txt", "third"},
                                                                        {"in.bin", "existing.txt", "c", "d"}}) {
        const run_result result = run(arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_SAME_TEXT(result.output, usage_for("hexinit"));
        EXPECT_EQ(result.errors, "");
    }
    EXPECT_FALSE(fs::exists("new.txt"));
    EXPECT_SAME_TEXT(read_file("existing.txt"), "keep");
}

// Look-alikes of the help options, and a lone hyphen, are file names.
TEST_F(command_line, other_arguments_are_file_names)
{
    for (const std::string name : {"-H", "-help", "--Help", "/h", "-?", "-"}) {
        const run_result missing = run({name});
        EXPECT_EQ(missing.status, 2) << name;
        EXPECT_SAME_TEXT(missing.output, "") << name;
        EXPECT_EQ(missing.errors, "hexinit: " + name + ": No such file or directory\n") << name;
    }
    write_file("-H", sample);
    const run_result present = run({"-H", "-"});
    EXPECT_EQ(present.status, 0);
    EXPECT_SAME_TEXT(read_file("-"), model_text(sample));
}

// An input that cannot be opened: status 2, one line on standard error,
// nothing on standard output, and the output file neither created nor emptied.
TEST_F(command_line, unopenable_input_is_reported_and_touches_no_output)
{
    fs::create_directory("folder");
    write_file("existing.txt", "keep");
    const struct {
        std::string input;
        std::string reason;
    } cases[] = {
        {"missing.bin", "No such file or directory"},
        {"", "No such file or directory"},
        {"folder", "Is a directory"},
        {"existing.txt/inside", "Not a directory"},
    };
    for (const auto& c : cases) {
        for (const std::string output : {"existing.txt", "new.txt"}) {
            const run_result result = run({c.input, output});
            EXPECT_EQ(result.status, 2) << c.input;
            EXPECT_SAME_TEXT(result.output, "") << c.input;
            EXPECT_EQ(result.errors, "hexinit: " + c.input + ": " + c.reason + "\n") << c.input;
        }
        const run_result to_standard_output = run({c.input});
        EXPECT_EQ(to_standard_output.status, 2) << c.input;
        EXPECT_SAME_TEXT(to_standard_output.output, "") << c.input;
    }
    EXPECT_SAME_TEXT(read_file("existing.txt"), "keep");
    EXPECT_FALSE(fs::exists("new.txt"));
}

TEST_F(command_line, closed_standard_input_is_reported)
{
    run_options options;
    options.close_input = true;
    const run_result result = run({}, options);
    EXPECT_EQ(result.status, 2);
    EXPECT_SAME_TEXT(result.output, "");
    EXPECT_EQ(result.errors, "hexinit: standard input: Bad file descriptor\n");
}

// A file that reports no size, as those under /proc, is read to its end.
TEST_F(command_line, converts_a_file_that_reports_no_size)
{
    const run_result result = run({"/proc/self/cmdline"});
    EXPECT_EQ(result.status, 0);
    EXPECT_SAME_TEXT(result.output, model_text(std::string("hexinit\0/proc/self/cmdline\0", 27)));
    EXPECT_EQ(result.errors, "");
}

// A read that fails after the open still closes the list, then fails.
TEST_F(command_line, read_error_after_opening_closes_the_list_and_fails)
{
    const run_result result = run({"/proc/self/mem"});
    EXPECT_EQ(result.status, 2);
    EXPECT_SAME_TEXT(result.output, "{\n}\n");
    EXPECT_EQ(result.errors, "hexinit: /proc/self/mem: Input/output error\n");
}

TEST_F(command_line, unwritable_output_is_reported)
{
    write_file("in.bin", sample);
    fs::create_directory("folder");
    const struct {
        std::string output;
        std::string reason;
    } cases[] = {
        {"no/such/folder/out.txt", "No such file or directory"},
        {"folder", "Is a directory"},
        {"/dev/full", "No space left on device"},
    };
    for (const auto& c : cases) {
        const run_result result = run({"in.bin", c.output});
        EXPECT_EQ(result.status, 2) << c.output;
        EXPECT_SAME_TEXT(result.output, "") << c.output;
        EXPECT_EQ(result.errors, "hexinit: " + c.output + ": " + c.reason + "\n") << c.output;
    }
}

TEST_F(command_line, unwritable_standard_output_is_reported)
{
    write_file("in.bin", sample);
    run_options full;
    full.output_file = "/dev/full";
    const run_result to_full = run({"in.bin"}, full);
    EXPECT_EQ(to_full.status, 2);
    EXPECT_EQ(to_full.errors, "hexinit: standard output: No space left on device\n");

    run_options closed;
    closed.close_output = true;
    const run_result to_closed = run({"in.bin"}, closed);
    EXPECT_EQ(to_closed.status, 2);
    EXPECT_EQ(to_closed.errors, "hexinit: standard output: Bad file descriptor\n");

    // The usage text counts as output too.
    const run_result help = run({"-h"}, full);
    EXPECT_EQ(help.status, 2);
    EXPECT_EQ(help.errors, "hexinit: standard output: No space left on device\n");
}

// The same file as input and output, however it is named, is refused
// before anything is written, and keeps its contents.
TEST_F(command_line, same_file_as_input_and_output_is_refused)
{
    write_file("data.bin", sample);
    fs::create_directory("sub");
    fs::create_hard_link("data.bin", "hard.bin");
    fs::create_symlink("data.bin", "soft.bin");
    for (const std::string& output : {"data.bin"s, "./data.bin"s, "sub/../data.bin"s, "hard.bin"s, "soft.bin"s,
                                     (folder_ / "data.bin").string()}) {
        const run_result result = run({"data.bin", output});
        EXPECT_EQ(result.status, 2) << output;
        EXPECT_SAME_TEXT(result.output, "") << output;
        EXPECT_EQ(result.errors, "hexinit: " + output + ": input and output are the same file\n") << output;
        EXPECT_SAME_TEXT(read_file("data.bin"), sample) << output;
    }
    // Standard output appending to the input would never reach the input's
    // end (past the test's file size limit the program fails instead).
    run_options appending;
    appending.output_file = "data.bin";
    const run_result result = run({"soft.bin"}, appending);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.errors, "hexinit: standard output: input and output are the same file\n");
    EXPECT_SAME_TEXT(read_file("data.bin"), sample);

    // Character devices such as the null device are no such hazard.
    EXPECT_EQ(run({"/dev/null", "/dev/null"}).status, 0);
}

TEST_F(command_line, empty_argument_vector_converts_standard_input)
{
    run_options options;
    options.empty_argument_vector = true;
    options.input = sample;
    const run_result result = run_program(program(), options);
    EXPECT_EQ(result.status, 0);
    EXPECT_SAME_TEXT(result.output, model_text(sample));
    EXPECT_EQ(result.errors, "");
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
    run_options to_file;
    to_file.output_file = "out.txt";
    const run_result too_large = run({"/dev/zero"}, to_file);
    EXPECT_EQ(too_large.status, 2);
    EXPECT_EQ(too_large.errors, "hexinit: standard output: File too large\n");
    EXPECT_EQ(fs::file_size("out.txt"), file_size_limit);
}

} // namespace
