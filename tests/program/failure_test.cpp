// Failures that the operating system gives only in particular conditions:
// permissions, a reader that goes away, and (through a preloaded library
// that injects them) read, write, close and truncate errors, short writes,
// reads, writes and closes that a signal interrupts, writes that take
// nothing, and files on different devices that share an inode number.
#include "../support/command_line_fixture.h"
#include "../support/injected_failure.h"
#include "../support/same_text.h"
#include "../support/text_model.h"

#include <csignal>
#include <unistd.h>

namespace {

TEST_F(command_line, unreadable_input_and_unwritable_output_are_reported)
{
    const std::string bytes = counting_bytes(40);
    write_file("in.bin", bytes);
    write_file("secret.bin", bytes);
    write_file("locked.txt", "keep");
    fs::permissions("secret.bin", fs::perms::owner_write);
    fs::permissions("locked.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    run_options unprivileged;
    if (!run_unprivileged(unprivileged))
        GTEST_SKIP() << "running as root, and cannot run the program as an unprivileged user "
                        "(setpriv missing, or the build folder not readable by others)";
    const run_result unreadable = run({"secret.bin"}, unprivileged);
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_SAME_TEXT(unreadable.output, "");
    EXPECT_EQ(unreadable.errors, "hexinit: secret.bin: Permission denied\n");

    const run_result unwritable = run({"in.bin", "locked.txt"}, unprivileged);
    EXPECT_EQ(unwritable.status, 2);
    EXPECT_EQ(unwritable.errors, "hexinit: locked.txt: Permission denied\n");
    EXPECT_SAME_TEXT(read_file("locked.txt"), "keep");
}

// Reading endless input, the program ends once its reader has gone: killed
// by SIGPIPE as usual, or, where SIGPIPE is ignored, by reporting the error.
TEST_F(command_line, ends_when_the_reader_goes_away)
{
    for (const bool ignore_pipe_signal : {false, true}) {
        run_options options;
        options.arguments = {"hexinit"};
        options.standard_input = {input_from::file, "/dev/zero"};
        options.ignore_pipe_signal = ignore_pipe_signal;
        running_program running(program(), options);
        std::string text;
        read_until(running.output(), text, 100, 10);
        running.close_output();
        running.close_input();
        const run_result result = running.wait();
        EXPECT_EQ(text.substr(0, 14), "{\n\t0x00, 0x00,");
        if (ignore_pipe_signal) {
            EXPECT_EQ(result.status, 2);
            EXPECT_EQ(result.errors, "hexinit: standard output: Broken pipe\n");
        } else {
            EXPECT_EQ(result.signal, SIGPIPE);
        }
    }
}

// A read that fails part-way ends the list after the bytes read before it,
// closes it, and fails.
TEST_F(injected_failure, read_error_part_way_closes_the_list_and_fails)
{
    const std::string bytes = counting_bytes(100);
    write_file("in.bin", bytes);
    // None read at all: as a read error from the start, which the command
    // line tests show with a file that fails to read.
    for (const std::size_t good_bytes : {1u, 30u}) {
        const std::string setting = "HEXINIT_FAIL_READ_AFTER=" + std::to_string(good_bytes);
        const run_result result = run_failing({setting}, {"in.bin"});
        EXPECT_EQ(result.status, 2) << setting;
        EXPECT_SAME_TEXT(result.output, model_text(bytes.substr(0, good_bytes))) << setting;
        EXPECT_EQ(result.errors, "hexinit: in.bin: Input/output error\n") << setting;
    }
}

// A regular input that another program cuts, grows or rewrites while it is
// read, named or as standard input, fails once the list is closed: the text
// on standard output is not that of the file. So does one rewritten with its
// modification time put back (its change time tells), one touched where no
// change time is kept (its modification time tells), one cut where the
// clock has not moved (its size tells), and one that cannot be looked at
// again after the read. A pipe is read as it comes.
TEST_F(injected_failure, an_input_changed_while_read_fails)
{
    const std::string bytes = counting_bytes(5000);
    const std::vector<std::vector<std::string>> changes = {
        {"HEXINIT_CHANGE_INPUT_AFTER=1000", "HEXINIT_CHANGE_INPUT=cut"},
        {"HEXINIT_CHANGE_INPUT_AFTER=1000", "HEXINIT_CHANGE_INPUT=grow"},
        {"HEXINIT_CHANGE_INPUT_AFTER=1000", "HEXINIT_CHANGE_INPUT=touch"},
        {"HEXINIT_CHANGE_INPUT_AFTER=1000", "HEXINIT_CHANGE_INPUT=touch", "HEXINIT_NO_CHANGE_TIME=1"},
        {"HEXINIT_CHANGE_INPUT_AFTER=1000", "HEXINIT_CHANGE_INPUT=rewrite"},
        {"HEXINIT_CHANGE_INPUT_AFTER=1000", "HEXINIT_CHANGE_INPUT=cut", "HEXINIT_STILL_CLOCK=1"},
        {"HEXINIT_CHANGE_INPUT_AFTER=1000", "HEXINIT_CHANGE_INPUT=grow", "HEXINIT_STILL_CLOCK=1"},
        {"HEXINIT_FAIL_FSTAT_AFTER=5000"},
    };
    for (const std::vector<std::string>& change : changes) {
        for (const bool named : {true, false}) {
            const std::string context = testing::PrintToString(change) + (named ? ", named" : ", as standard input");
            write_file("in.bin", bytes);
            const run_options options = named ? run_options{} : with_standard_input({input_from::file, "in.bin"});
            const run_result result =
                run_failing(change, named ? std::vector<std::string>{"in.bin"} : std::vector<std::string>{}, options);
            EXPECT_EQ(result.status, 2) << context;
            EXPECT_EQ(result.output.substr(result.output.size() - 3), "\n}\n") << context;
            EXPECT_EQ(result.errors, "hexinit: " + std::string(named ? "in.bin" : "standard input") +
                                         ": file changed while it was read\n")
                << context;
        }
    }
    const run_result piped =
        run_failing({"HEXINIT_CHANGE_INPUT_AFTER=1000", "HEXINIT_CHANGE_INPUT=cut"}, {}, with_input(bytes));
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.errors, "");
    EXPECT_SAME_TEXT(piped.output, model_text(bytes));
    // Where the clock has not moved and nothing changes, nothing is reported.
    write_file("in.bin", bytes);
    const run_result unchanged = run_failing({"HEXINIT_STILL_CLOCK=1"}, {"in.bin"});
    EXPECT_EQ(unchanged.status, 0);
    EXPECT_EQ(unchanged.errors, "");
    EXPECT_SAME_TEXT(unchanged.output, model_text(bytes));
}

// A read that fails in a file that changed meanwhile is one failure, in
// one line: the read's.
TEST_F(injected_failure, a_read_error_in_a_changed_input_is_reported_once)
{
    write_file("in.bin", counting_bytes(5000));
    const run_result result = run_failing(
        {"HEXINIT_CHANGE_INPUT_AFTER=100", "HEXINIT_CHANGE_INPUT=grow", "HEXINIT_FAIL_READ_AFTER=1000"}, {"in.bin"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.errors, "hexinit: in.bin: Input/output error\n");
}

// Writes that fail at once or part-way, to a file or to standard output,
// and a close that fails after every write succeeded, are all reported; after
// a failed write, a close that fails too does not hide why the write failed.
// A named output is then not made at all; standard output has what was written.
TEST_F(injected_failure, write_and_close_errors_are_reported)
{
    const std::string bytes = counting_bytes(5000);
    const std::string text = model_text(bytes);
    write_file("in.bin", bytes);
    const std::string no_space = "No space left on device\n";
    const std::string io_error = "Input/output error\n";
    const struct {
        std::vector<std::string> settings;
        std::vector<std::string> arguments;
        std::string written;
        std::string errors;
    } cases[] = {
        {{"HEXINIT_FAIL_WRITE_AFTER=0"}, {"in.bin", "out.txt"}, "", "hexinit: out.txt: " + no_space},
        {{"HEXINIT_FAIL_WRITE_AFTER=1000"}, {"in.bin", "out.txt"}, "", "hexinit: out.txt: " + no_space},
        {{"HEXINIT_FAIL_WRITE_AFTER=1000"}, {"in.bin"}, text.substr(0, 1000), "hexinit: standard output: " + no_space},
        {{"HEXINIT_FAIL_CLOSE=1"}, {"in.bin", "out.txt"}, "", "hexinit: out.txt: " + io_error},
        {{"HEXINIT_FAIL_CLOSE=1"}, {"in.bin"}, text, "hexinit: standard output: " + io_error},
        {{"HEXINIT_FAIL_WRITE_AFTER=1000", "HEXINIT_FAIL_CLOSE=1"},
         {"in.bin", "out.txt"},
         "",
         "hexinit: out.txt: " + no_space},
        {{"HEXINIT_FAIL_WRITE_AFTER=1000", "HEXINIT_FAIL_CLOSE=1"},
         {"in.bin"},
         text.substr(0, 1000),
         "hexinit: standard output: " + no_space},
    };
    for (const auto& c : cases) {
        const std::string shown = testing::PrintToString(c.settings) + " " + testing::PrintToString(c.arguments);
        fs::remove("out.txt");
        const run_result result = run_failing(c.settings, c.arguments);
        EXPECT_EQ(result.status, 2) << shown;
        EXPECT_SAME_TEXT(c.arguments.size() == 2 ? read_file("out.txt") : result.output, c.written) << shown;
        EXPECT_EQ(result.errors, c.errors) << shown;
    }
}

// Writes that succeed but take only part of the text each time are
// repeated until all of it is written, to a file and through a pipe.
TEST_F(injected_failure, short_writes_are_carried_on_to_the_end)
{
    const std::string bytes = counting_bytes(2000);
    const std::string text = model_text(bytes);
    write_file("in.bin", bytes);
    const run_options through_pipe = with_standard_output({output_to::pipe});
    for (const std::string setting : {"HEXINIT_SHORT_WRITES=1", "HEXINIT_SHORT_WRITES=100"}) {
        fs::remove("out.txt");
        const run_result to_file = run_failing({setting}, {"in.bin", "out.txt"});
        EXPECT_EQ(to_file.status, 0) << setting;
        EXPECT_EQ(to_file.errors, "") << setting;
        EXPECT_SAME_TEXT(read_file("out.txt"), text) << setting;

        const run_result to_pipe = run_failing({setting}, {"in.bin"}, through_pipe);
        EXPECT_EQ(to_pipe.status, 0) << setting;
        EXPECT_EQ(to_pipe.errors, "") << setting;
        EXPECT_SAME_TEXT(to_pipe.output, text) << setting;
    }
}

// Reads and writes that a signal interrupts before they take anything are
// made again: from a file and a pipe, to a file and a pipe, all of the text
// and nothing reported. A close that a signal interrupts has closed the
// file on Linux, and lost nothing.
TEST_F(injected_failure, interrupted_reads_writes_and_closes_lose_nothing)
{
    const std::string bytes = counting_bytes(2000);
    write_file("in.bin", bytes);
    for (const std::string setting : {"HEXINIT_INTERRUPT=1", "HEXINIT_INTERRUPT_CLOSE=1"}) {
        fs::remove("out.txt");
        const run_result to_file = run_failing({setting}, {"in.bin", "out.txt"});
        EXPECT_EQ(to_file.status, 0) << setting;
        EXPECT_EQ(to_file.errors, "") << setting;
        EXPECT_SAME_TEXT(read_file("out.txt"), model_text(bytes)) << setting;

        run_options pipes = with_input(bytes);
        pipes.standard_output = {output_to::pipe};
        const run_result through_pipes = run_failing({setting}, {}, pipes);
        EXPECT_EQ(through_pipes.status, 0) << setting;
        EXPECT_EQ(through_pipes.errors, "") << setting;
        EXPECT_SAME_TEXT(through_pipes.output, model_text(bytes)) << setting;
    }
}

// A write that takes nothing would take nothing again: it is an error, not
// a reason to try for ever.
TEST_F(injected_failure, write_that_takes_nothing_is_reported)
{
    write_file("in.bin", counting_bytes(30));
    const run_result result = run_failing({"HEXINIT_WRITES_TAKE_NOTHING=1"}, {"in.bin", "out.txt"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.errors, "hexinit: out.txt: Input/output error\n");
    EXPECT_SAME_TEXT(read_file("out.txt"), "");
}

// Files on different devices can have the same inode number: they are not
// the same file, and the input is converted.
TEST_F(injected_failure, same_inode_on_another_device_is_another_file)
{
    const std::string bytes = counting_bytes(30);
    write_file("in.bin", bytes);
    const run_result to_file = run_failing({"HEXINIT_SAME_INODE=4242"}, {"in.bin", "out.txt"});
    EXPECT_EQ(to_file.status, 0);
    EXPECT_EQ(to_file.errors, "");
    EXPECT_SAME_TEXT(read_file("out.txt"), model_text(bytes));

    // On one device too, they look like one file: this shows that the
    // program sees what the library reports.
    const run_result refused = run_failing({"HEXINIT_SAME_INODE=4242", "HEXINIT_SAME_DEVICE=1"}, {"in.bin", "out.txt"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.errors, "hexinit: out.txt: input and output are the same file\n");

    write_file("log.txt", "earlier\n");
    const run_options appending = with_standard_output({output_to::file, "log.txt"});
    const run_result appended = run_failing({"HEXINIT_SAME_INODE=4242"}, {"in.bin"}, appending);
    EXPECT_EQ(appended.status, 0);
    EXPECT_EQ(appended.errors, "");
    EXPECT_SAME_TEXT(read_file("log.txt"), "earlier\n" + model_text(bytes));
}

// An existing output file written in place (no file can be made beside it)
// that cannot be emptied is reported, and keeps its old contents whole: none
// of the new text is written over them. One that is empty already has
// nothing to empty, and is written to.
TEST_F(injected_failure, output_that_cannot_be_emptied_is_reported_and_kept)
{
    const std::string bytes = counting_bytes(30);
    write_file("in.bin", bytes);
    const std::string old_contents(3000, 'z');
    write_file("out.txt", old_contents);
    run_options in_place;
    in_place.environment = {"HEXINIT_FAIL_EXCLUSIVE_OPEN=1"};
    const run_result result = run_failing({"HEXINIT_FAIL_TRUNCATE=1"}, {"in.bin", "out.txt"}, in_place);
    EXPECT_EQ(result.status, 2);
    EXPECT_SAME_TEXT(result.output, "");
    EXPECT_EQ(result.errors, "hexinit: out.txt: Input/output error\n");
    EXPECT_SAME_TEXT(read_file("out.txt"), old_contents);

    write_file("empty.txt", "");
    const run_result into_empty = run_failing({"HEXINIT_FAIL_TRUNCATE=1"}, {"in.bin", "empty.txt"}, in_place);
    EXPECT_EQ(into_empty.status, 0);
    EXPECT_EQ(into_empty.errors, "");
    EXPECT_SAME_TEXT(read_file("empty.txt"), model_text(bytes));
}

}  // namespace
