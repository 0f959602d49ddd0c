// The Windows build, run under Wine: text-mode output with CR LF line ends,
// raw bytes from standard input, the command line, exit statuses and
// messages, names in any script and longer than 260 characters, a console,
// and what the program declares to Windows.
#include "../support/fresh_folder.h"
#include "../support/process.h"
#include "../support/same_text.h"
#include "../support/text_model.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The usage text after "Usage: " and the program's name, which Wine passes
// as a Windows path.
const std::string usage_end = with_crlf(usage_for("")).substr(std::string("Usage: ").size());

class windows_build : public in_fresh_folder {
protected:
    static run_options wine_options(std::vector<std::string> arguments)
    {
        run_options options;
        options.command_prefix = {WINE_COMMAND};
        options.arguments = {"hexinit.exe"};
        options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
        options.environment = {"WINEDEBUG=-all", "WINEDLLOVERRIDES=winedbg.exe=d"};
        // Wine may first have to start its server.
        options.time_limit_seconds = 60;
        return options;
    }

    run_result run(std::vector<std::string> arguments, std::string input = "")
    {
        run_options options = wine_options(std::move(arguments));
        options.input = std::move(input);
        return run_program(HEXINIT_WINDOWS_EXECUTABLE, options);
    }

    // A run that fails with status 2, nothing on standard output and
    // exactly `errors` on standard error.
    void expect_failure(const std::vector<std::string>& arguments, const std::string& errors)
    {
        const run_result result = run(arguments);
        EXPECT_EQ(result.status, 2) << arguments.back();
        EXPECT_EQ(result.output, "") << arguments.back();
        EXPECT_EQ(result.errors, errors) << arguments.back();
    }
};

std::string sample_bytes()
{
    std::string bytes = std::string("\x0d\x0a\x1a\x00\x0a\x0d", 6);
    for (int value = 0; value < 256; ++value)
        bytes.push_back(static_cast<char>(value));
    return bytes;
}

TEST_F(windows_build, converts_standard_input_as_raw_bytes_to_text_mode_output)
{
    const std::string bytes = sample_bytes();
    const run_result result = run({}, bytes);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, with_crlf(model_text(bytes)));
    EXPECT_EQ(result.errors, "");
}

// Through pipes, text for the bytes a slow producer has sent arrives while
// the program waits for more, with its CR LF line ends; then a large input
// arrives whole.
TEST_F(windows_build, converts_through_pipes_as_standard_input_arrives)
{
    running_program slow(HEXINIT_WINDOWS_EXECUTABLE, wine_options({}));
    std::string sent;
    std::string text;
    for (const std::string& piece : {std::string("abc"), std::string("\x0a\x0d\x1a\x00 defghijklmn", 16)}) {
        write_all(slow.input(), piece);
        const std::string so_far = with_crlf(model_text(sent += piece));
        const std::string before_closing = so_far.substr(0, so_far.size() - 5);
        read_until(slow.output(), text, before_closing.size(), 20);
        EXPECT_EQ(text, before_closing);
    }
    slow.close_input();
    read_until(slow.output(), text, with_crlf(model_text(sent)).size(), 20);
    slow.close_output();
    EXPECT_SAME_TEXT(text, with_crlf(model_text(sent)));
    EXPECT_EQ(slow.wait().status, 0);

    std::mt19937_64 random(3);
    const std::string bytes = random_bytes(300000, random);
    running_program large(HEXINIT_WINDOWS_EXECUTABLE, wine_options({}));
    std::thread feeder([&] {
        write_all(large.input(), bytes);
        large.close_input();
    });
    std::string large_text;
    read_until(large.output(), large_text, std::string::npos, 20);
    feeder.join();
    large.close_output();
    EXPECT_EQ(large.wait().status, 0);
    EXPECT_SAME_TEXT(large_text, with_crlf(model_text(bytes)));
}

TEST_F(windows_build, converts_a_file_to_standard_output_and_to_a_file)
{
    const std::string bytes = sample_bytes();
    write_file("in.bin", bytes);
    const run_result to_output = run({"in.bin"});
    EXPECT_EQ(to_output.status, 0);
    EXPECT_SAME_TEXT(to_output.output, with_crlf(model_text(bytes)));

    // An existing output that no other program holds is replaced by a new
    // file, not written in place.
    write_file("out.txt", std::string(3000, 'z'));
    struct stat before {};
    ASSERT_EQ(stat("out.txt", &before), 0);
    const run_result to_file = run({"in.bin", "out.txt"});
    EXPECT_EQ(to_file.status, 0);
    EXPECT_EQ(to_file.output, "");
    EXPECT_SAME_TEXT(read_file("out.txt"), with_crlf(model_text(bytes)));
    struct stat after {};
    ASSERT_EQ(stat("out.txt", &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
}

// Standard output open on the input, appending (>>) or for reading and
// writing (1<>), is refused, though Wine cannot tell the volume of such a
// handle; and a standard input that is closed fails as on Linux.
TEST_F(windows_build, standard_streams_that_cannot_be_used_are_refused)
{
    write_file("in.bin", "abc");
    const struct {
        std::string how;
        std::vector<std::string> prefix;
        output_destination output;
    } cases[] = {
        {">>", {WINE_COMMAND}, {output_to::file, "in.bin"}},
        {"1<>", {"/bin/sh", "-c", "exec \"$@\" 1<>in.bin", "sh", WINE_COMMAND}, {}},
    };
    for (const auto& c : cases) {
        run_options options = wine_options({"in.bin"});
        options.command_prefix = c.prefix;
        options.standard_output = c.output;
        const run_result result = run_program(HEXINIT_WINDOWS_EXECUTABLE, options);
        EXPECT_EQ(result.status, 2) << c.how;
        EXPECT_EQ(result.errors, "hexinit: standard output: input and output are the same file\r\n") << c.how;
        EXPECT_EQ(read_file("in.bin"), "abc") << c.how;
    }
    run_options closed = wine_options({});
    closed.standard_input = {input_from::closed};
    const run_result result = run_program(HEXINIT_WINDOWS_EXECUTABLE, closed);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, "hexinit: standard input: Bad file descriptor\r\n");
}

std::set<std::string> names_in(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Ctrl-C, which Wine delivers for SIGINT, removes the new file and ends the
// program with the status Windows gives it; a process that is killed (Wine's
// SIGTERM, SIGHUP, SIGKILL) leaves nothing either, as the new file is
// deleted once closed until it is committed. The old output stays, with
// nothing beside it, and the new file is made in the output's own folder,
// however the name is written. The input is a FIFO, which the program reads
// once the new file is made, then waits on.
TEST_F(windows_build, a_stopped_or_killed_run_leaves_the_old_output_whole)
{
    ASSERT_EQ(mkfifo("in.fifo", 0600), 0);
    fs::create_directory("sub");
    const struct {
        int signal;
        std::string output;
        std::string file;
    } cases[] = {
        {SIGINT, "out.txt", "out.txt"},          {SIGINT, "sub\\out.txt", "sub/out.txt"},
        {SIGTERM, "out.txt", "out.txt"},         {SIGHUP, "sub\\out.txt", "sub/out.txt"},
        {SIGKILL, "sub/out.txt", "sub/out.txt"},
    };
    for (const auto& c : cases) {
        const std::string context = std::string(strsignal(c.signal)) + ", " + c.output;
        write_file(c.file, "keep");
        const fs::path folder = fs::path(c.file).parent_path().empty() ? "." : fs::path(c.file).parent_path();
        const std::set<std::string> before = names_in(".");
        const std::set<std::string> before_in_folder = names_in(folder);
        running_program running(HEXINIT_WINDOWS_EXECUTABLE, wine_options({"in.fifo", c.output}));
        const int writer = open("in.fifo", O_WRONLY | O_CLOEXEC);
        ASSERT_GE(writer, 0);
        write_all(writer, "abc");
        // Once the program has read the input, it has made its new file.
        int unread = 1;
        for (int waited = 0; (ioctl(writer, FIONREAD, &unread) != 0 || unread > 0) && waited < 20000; ++waited)
            usleep(1000);
        EXPECT_EQ(names_in(folder).size(), before_in_folder.size() + 1) << context << ": no new file beside the output";
        running.send_signal(c.signal);
        const run_result result = running.wait();
        close(writer);
        // Wine's server closes a killed process's files once it sees it gone,
        // a moment after it ends.
        for (int waited = 0; names_in(folder) != before_in_folder && waited < 5000; ++waited)
            usleep(1000);
        if (c.signal == SIGINT) {
            EXPECT_EQ(result.status, 0xC000013A & 0xff) << context;  // STATUS_CONTROL_C_EXIT
        }
        EXPECT_EQ(read_file(c.file), "keep") << context;
        EXPECT_EQ(names_in("."), before) << context;
        EXPECT_EQ(names_in(folder), before_in_folder) << context;
    }
}

// A reader that goes away is a broken pipe, as on Linux with SIGPIPE ignored.
TEST_F(windows_build, ends_when_the_reader_goes_away)
{
    run_options options = wine_options({});
    options.standard_input = {input_from::file, "/dev/zero"};
    running_program running(HEXINIT_WINDOWS_EXECUTABLE, options);
    std::string text;
    read_until(running.output(), text, 100, 20);
    running.close_output();
    const run_result result = running.wait();
    EXPECT_EQ(text.substr(0, 15), "{\r\n\t0x00, 0x00,");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.errors, "hexinit: standard output: Broken pipe\r\n");
}

// Names that Windows does not take (with ?, * or |) are reported in the
// system's own words, as input and as output.
TEST_F(windows_build, invalid_names_are_reported_as_such)
{
    write_file("in.bin", "abc");
    for (const std::string name : {"a?b", "a*b", "a|b"}) {
        expect_failure({name}, "hexinit: " + name + ": Invalid name\r\n");
        expect_failure({"in.bin", name}, "hexinit: " + name + ": Invalid name\r\n");
    }
}

// An output that another program holds without sharing its deletion (here
// another run, which reads it as its input while its own output, a FIFO,
// is full) cannot be replaced: it is written in place.
TEST_F(windows_build, an_output_held_by_another_program_is_written_in_place)
{
    std::mt19937_64 random(5);
    write_file("held.bin", random_bytes(1000000, random));
    write_file("in.bin", sample_bytes());
    ASSERT_EQ(mkfifo("full.fifo", 0600), 0);
    const int unread = open("full.fifo", O_RDWR | O_CLOEXEC);
    ASSERT_GE(unread, 0);
    running_program holder(HEXINIT_WINDOWS_EXECUTABLE, wine_options({"held.bin", "full.fifo"}));
    int queued = 0;
    for (int waited = 0; (ioctl(unread, FIONREAD, &queued) != 0 || queued < 4096) && waited < 20000; ++waited)
        usleep(1000);
    ASSERT_GE(queued, 4096) << "the holding run did not start";
    struct stat before {};
    ASSERT_EQ(stat("held.bin", &before), 0);
    const run_result result = run({"in.bin", "held.bin"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_SAME_TEXT(read_file("held.bin"), with_crlf(model_text(sample_bytes())));
    struct stat after {};
    ASSERT_EQ(stat("held.bin", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    holder.send_signal(SIGKILL);
    holder.wait();
    close(unread);
}

// An output that may be written but not replaced, as a file mounted over
// its name is (Windows refuses to replace a file that may not be deleted
// in the same way), is written in place once the text is whole.
TEST_F(windows_build, a_file_mounted_over_the_output_is_written_in_place)
{
    const std::string bytes = sample_bytes();
    write_file("in.bin", bytes);
    write_file("volume.txt", "old");
    write_file("out.txt", "");
    if (mount("volume.txt", "out.txt", nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "cannot bind-mount a file here: " << std::strerror(errno);
    struct unmounted_at_the_end {
        ~unmounted_at_the_end() { umount2("out.txt", MNT_DETACH); }
    } unmounted;
    const run_result result = run({"in.bin", "out.txt"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_SAME_TEXT(read_file("volume.txt"), with_crlf(model_text(bytes)));
    EXPECT_EQ(names_in("."), (std::set<std::string>{"in.bin", "out.txt", "volume.txt"}));
}

// A new file beside an output is made only under a name that no file has:
// one that another run, or a killed one, left there is neither emptied
// nor taken over, and the program tries another name.
TEST_F(windows_build, a_new_file_is_never_made_over_another)
{
    if (std::string(WINDOWS_FILES_DRIVER).empty())
        GTEST_SKIP() << "needs x86_64-w64-mingw32-g++, to build the Windows files driver";
    write_file("taken.txt", "keep");
    run_options options = wine_options({"make-named", "taken.txt"});
    options.arguments.front() = "windows_files_driver.exe";
    const run_result result = run_program(WINDOWS_FILES_DRIVER, options);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, "refused: File exists\r\n");
    EXPECT_EQ(read_file("taken.txt"), "keep");
    EXPECT_EQ(names_in("."), std::set<std::string>{"taken.txt"});
}

// Closing the console stops the program as Ctrl-C does: an output written
// in place is left empty, not holding part of a list. (Wine does not send
// the event of a closing console: the driver has the system run the
// handlers for it.)
TEST_F(windows_build, closing_the_console_empties_an_output_written_in_place)
{
    if (std::string(WINDOWS_FILES_DRIVER).empty())
        GTEST_SKIP() << "needs x86_64-w64-mingw32-g++, to build the Windows files driver";
    write_file("out.txt", "");
    run_options options = wine_options({"close-console", "out.txt"});
    options.arguments.front() = "windows_files_driver.exe";
    const run_result result = run_program(WINDOWS_FILES_DRIVER, options);
    EXPECT_EQ(result.status, 0xC000013A & 0xff);  // STATUS_CONTROL_C_EXIT
    EXPECT_EQ(read_file("out.txt"), "");
}

// A symbolic link as the output stays, and the file it leads to is
// replaced in its own folder, as on Linux.
TEST_F(windows_build, a_symbolic_link_as_output_stays_and_its_file_is_replaced)
{
    const std::string bytes = sample_bytes();
    write_file("in.bin", bytes);
    fs::create_directory("sub");
    write_file("sub/target.txt", "old");
    fs::create_symlink("sub/target.txt", "link.txt");
    const run_result result = run({"in.bin", "link.txt"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_TRUE(fs::is_symlink("link.txt"));
    EXPECT_SAME_TEXT(read_file("sub/target.txt"), with_crlf(model_text(bytes)));
    EXPECT_EQ(names_in("sub"), std::set<std::string>{"target.txt"});
}

TEST_F(windows_build, help_and_too_many_arguments_print_usage)
{
    for (const std::string option : {"-h", "--help", "/?"}) {
        const run_result help = run({"missing.bin", option});
        EXPECT_EQ(help.status, 0) << option;
        EXPECT_EQ(help.output.rfind("Usage: ", 0), 0u) << option;
        ASSERT_GE(help.output.size(), usage_end.size()) << option;
        EXPECT_EQ(help.output.substr(help.output.size() - usage_end.size()), usage_end) << option;
        EXPECT_EQ(help.errors, "") << option;
    }
    const run_result too_many = run({"a", "b", "c"});
    EXPECT_EQ(too_many.status, 1);
    EXPECT_EQ(too_many.output.substr(too_many.output.size() - usage_end.size()), usage_end);
    EXPECT_FALSE(fs::exists("b"));
}

// Failures name each file as it was given, in any script, with CR LF after
// the message; what would be overwritten is kept.
TEST_F(windows_build, failures_are_reported_with_status_2)
{
    write_file("in.bin", "abc");
    write_file("keep.txt", "keep");
    write_file("Входные данные 😀.bin", "abc");
    write_file("データ 🎉.txt", "keep");
    fs::create_directory("папка 日本");
    const struct {
        std::vector<std::string> arguments;
        std::string errors;
    } cases[] = {
        {{"missing.bin", "keep.txt"}, "hexinit: missing.bin: No such file or directory\r\n"},
        {{"in.bin", "no/such/folder/out.txt"}, "hexinit: no/such/folder/out.txt: No such file or directory\r\n"},
        {{"keep.txt", "keep.txt"}, "hexinit: keep.txt: input and output are the same file\r\n"},
        {{"keep.txt", ".\\keep.txt"}, "hexinit: .\\keep.txt: input and output are the same file\r\n"},
        {{"ない ファイル 😀.bin", "データ 🎉.txt"}, "hexinit: ない ファイル 😀.bin: No such file or directory\r\n"},
        {{"Входные данные 😀.bin", "нет папки/出力.inc"}, "hexinit: нет папки/出力.inc: No such file or directory\r\n"},
        {{"データ 🎉.txt", ".\\データ 🎉.txt"}, "hexinit: .\\データ 🎉.txt: input and output are the same file\r\n"},
        {{"データ 🎉.txt", "папка 日本\\..\\データ 🎉.txt"},
         "hexinit: папка 日本\\..\\データ 🎉.txt: input and output are the same file\r\n"},
    };
    for (const auto& c : cases)
        expect_failure(c.arguments, c.errors);
    EXPECT_EQ(read_file("keep.txt"), "keep");
    EXPECT_EQ(read_file("データ 🎉.txt"), "keep");
}

// Names in many scripts, with spaces, as Windows holds them in UTF-16: each
// as input and as output, and in the messages, whose bytes are UTF-8 when
// standard error is a file.
TEST_F(windows_build, converts_files_named_in_any_script)
{
    const std::string bytes = sample_bytes();
    const struct {
        std::string input;
        std::string output;
    } names[] = {
        {"日本語ファイル.bin", "出力 ñ 😀.inc"},
        {"Кириллица в имени.bin", "вывод.inc"},
        {"emoji 😀🎉.bin", " 🎉 leading space.inc"},
        {"café ünïcödé.bin", "中文 и русский.inc"},
    };
    for (const auto& name : names) {
        write_file(name.input, bytes);
        const run_result to_output = run({name.input});
        EXPECT_EQ(to_output.status, 0) << name.input;
        EXPECT_EQ(to_output.errors, "") << name.input;
        EXPECT_SAME_TEXT(to_output.output, with_crlf(model_text(bytes))) << name.input;

        const run_result to_file = run({name.input, name.output});
        EXPECT_EQ(to_file.status, 0) << name.output;
        EXPECT_EQ(to_file.errors, "") << name.output;
        EXPECT_SAME_TEXT(read_file(name.output), with_crlf(model_text(bytes))) << name.output;
    }
}

// Wine lets any program use long names; a fixed buffer of MAX_PATH (260)
// characters anywhere on the way would still cut them.
TEST_F(windows_build, names_longer_than_260_characters_work)
{
    const std::string folder = std::string(120, 'a') + "/" + std::string(100, 'b') + " папка 日本";
    fs::create_directories(folder);
    const std::string input = folder + "/" + std::string(40, 'c') + " 😀 input.bin";
    const std::string output = folder + "/" + std::string(40, 'd') + " 🎉 output.inc";
    ASSERT_GT(input.size(), 260u);
    const std::string bytes = sample_bytes();
    write_file(input, bytes);

    const run_result converted = run({input, output});
    EXPECT_EQ(converted.status, 0);
    EXPECT_EQ(converted.errors, "");
    EXPECT_SAME_TEXT(read_file(output), with_crlf(model_text(bytes)));

    std::string windows_spelling = input;
    std::replace(windows_spelling.begin(), windows_spelling.end(), '/', '\\');
    expect_failure({input, windows_spelling},
                   "hexinit: " + windows_spelling + ": input and output are the same file\r\n");
    expect_failure({input + ".missing"}, "hexinit: " + input + ".missing: No such file or directory\r\n");
}

TEST_F(windows_build, a_directory_is_refused_as_on_linux)
{
    write_file("in.bin", "abc");
    fs::create_directory("sub dir");
    const struct {
        std::vector<std::string> arguments;
        std::string errors;
    } cases[] = {
        {{"sub dir"}, "hexinit: sub dir: Is a directory\r\n"},
        {{"sub dir", "out.txt"}, "hexinit: sub dir: Is a directory\r\n"},
        {{"in.bin", "sub dir"}, "hexinit: sub dir: Is a directory\r\n"},
    };
    for (const auto& c : cases)
        expect_failure(c.arguments, c.errors);
    EXPECT_FALSE(fs::exists("out.txt"));

    // A folder as standard input says so too (a closed standard input,
    // which Wine gives as the working folder, is another failure).
    run_options folder_input = wine_options({});
    folder_input.standard_input = {input_from::file, "sub dir"};
    const run_result from_folder = run_program(HEXINIT_WINDOWS_EXECUTABLE, folder_input);
    EXPECT_EQ(from_folder.status, 2);
    EXPECT_EQ(from_folder.output, "");
    EXPECT_EQ(from_folder.errors, "hexinit: standard input: Is a directory\r\n");
}

// An output that another program holds open without sharing it cannot be
// written at all: the message says so, and the file is left as it was.
TEST_F(windows_build, an_output_held_without_sharing_is_reported_as_held)
{
    if (std::string(WINDOWS_FILES_DRIVER).empty())
        GTEST_SKIP() << "needs x86_64-w64-mingw32-g++, to build the Windows files driver";
    write_file("in.bin", "abc");
    write_file("held.txt", "keep");
    run_options options = wine_options({"hold", "held.txt"});
    options.arguments.front() = "windows_files_driver.exe";
    running_program holder(WINDOWS_FILES_DRIVER, options);
    std::string said;
    read_until(holder.output(), said, 4, 30);
    ASSERT_EQ(said.substr(0, 4), "held") << "the holding program did not start";
    expect_failure({"in.bin", "held.txt"}, "hexinit: held.txt: held by another program, which does not share it\r\n");
    holder.close_input();
    EXPECT_EQ(holder.wait().status, 0);
    EXPECT_EQ(read_file("held.txt"), "keep");
}

// A created output is the user's to change: a second run replaces it.
TEST_F(windows_build, a_new_output_stays_writable_by_its_owner)
{
    write_file("in.bin", "abc");
    EXPECT_EQ(run({"in.bin", "новый 😀.inc"}).status, 0);
    const fs::perms created = fs::status("новый 😀.inc").permissions();
    EXPECT_NE(created & fs::perms::owner_write, fs::perms::none);

    write_file("in.bin", sample_bytes());
    const run_result again = run({"in.bin", "новый 😀.inc"});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.errors, "");
    EXPECT_SAME_TEXT(read_file("новый 😀.inc"), with_crlf(model_text(sample_bytes())));
}

// A named pipe has nothing to empty: it takes the text as standard output
// would. This test holds both of its ends, so that neither side waits.
TEST_F(windows_build, converts_into_a_named_pipe)
{
    const std::string bytes = sample_bytes();
    write_file("in.bin", bytes);
    ASSERT_EQ(mkfifo("pipe 😀", 0600), 0);
    const int pipe = open("pipe 😀", O_RDWR | O_CLOEXEC);
    ASSERT_GE(pipe, 0);

    const run_result result = run({"in.bin", "pipe 😀"});
    std::string text;
    read_until(pipe, text, with_crlf(model_text(bytes)).size(), 5);
    close(pipe);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_SAME_TEXT(text, with_crlf(model_text(bytes)));
}

// The text a terminal shows, without the cursor movements of Wine's console:
// each space is drawn as a move to the right.
std::string shown_on_terminal(const std::string& written)
{
    std::string shown;
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written.compare(i, 2, "\x1b[") != 0) {
            shown += written[i];
            continue;
        }
        const std::size_t end = written.find_first_of("ABCDEFGHJKSTfhlm", i + 2);
        if (end == std::string::npos)
            break;
        if (written[end] == 'C')
            shown.append(std::max(1, std::atoi(written.c_str() + i + 2)), ' ');
        i = end;
    }
    return shown;
}

// On a console, text goes through the console's wide output: the name the
// program was started by shows as it is, in any script. (Wine's console
// shows no character outside the Basic Multilingual Plane, such as an
// emoji, so this name has none.)
TEST_F(windows_build, usage_on_a_console_shows_the_program_name_as_started)
{
    fs::copy_file(HEXINIT_WINDOWS_EXECUTABLE, "программа日本.exe");
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    // Wide enough that the usage line, with the program's whole path, is not wrapped.
    const winsize wide{50, 1000, 0, 0};
    ASSERT_EQ(ioctl(terminal, TIOCSWINSZ, &wide), 0);
    run_options options = wine_options({"-h"});
    options.standard_input = {input_from::file, "/dev/null"};
    options.standard_output = {output_to::file, ptsname(terminal)};
    std::string written;
    // The terminal's buffer is small: read while the program runs.
    std::thread reader([&] { read_until(terminal, written, std::string::npos, 5); });
    const run_result result = run_program((folder_ / "программа日本.exe").string(), options);
    reader.join();
    close(terminal);
    EXPECT_EQ(result.status, 0);
    const std::string shown = shown_on_terminal(written);
    EXPECT_NE(shown.find("программа日本.exe [infile] [outfile]"), std::string::npos) << shown;
}

// The program that the usage text names on a redirected standard output is
// in UTF-8.
TEST_F(windows_build, redirected_usage_names_the_program_in_utf8)
{
    fs::copy_file(HEXINIT_WINDOWS_EXECUTABLE, "программа 日本 😀.exe");
    const run_result result = run_program((folder_ / "программа 日本 😀.exe").string(), wine_options({"--help"}));
    EXPECT_EQ(result.status, 0);
    const std::string expected_end = "\\программа 日本 😀.exe" + usage_end;
    ASSERT_GE(result.output.size(), expected_end.size()) << result.output;
    EXPECT_EQ(result.output.substr(result.output.size() - expected_end.size()), expected_end);
}

// What the program tells Windows about itself, read from its resources and
// its header with the MinGW tools.
std::string tool_output(const std::string& tool, const std::vector<std::string>& arguments)
{
    run_options options;
    options.arguments = {tool};
    options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
    const run_result result = run_program(tool, options);
    EXPECT_EQ(result.status, 0) << tool << ": " << result.errors;
    return result.output;
}

TEST(windows_program, declares_a_long_path_aware_manifest_and_its_version)
{
    if (std::string(HEXINIT_WINDRES).empty() || std::string(HEXINIT_OBJDUMP).empty())
        GTEST_SKIP() << "needs x86_64-w64-mingw32-windres and x86_64-w64-mingw32-objdump";
    const std::string header = tool_output(HEXINIT_OBJDUMP, {"-p", HEXINIT_WINDOWS_EXECUTABLE});
    EXPECT_NE(header.find("(PE32+)"), std::string::npos);
    EXPECT_NE(header.find("(Windows CUI)"), std::string::npos);

    // windres writes the resources back as a resource script.
    const std::string resources = tool_output(HEXINIT_WINDRES, {"-i", HEXINIT_WINDOWS_EXECUTABLE, "-O", "rc"});
    const std::string version = HEXINIT_VERSION;
    for (const std::string& expected : {
             std::string("1 24 /* RT_MANIFEST */"),
             std::string("<longPathAware xmlns=\"\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\"\">"
                         "true</longPathAware>"),
             std::string("<supportedOS Id=\"\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"\"/>"),
             std::string("processorArchitecture=\"\"amd64\"\""),
             std::string("VALUE \"ProductName\", \"hexinit\""),
             std::string("VALUE \"FileDescription\", \"" HEXINIT_DESCRIPTION "\""),
             "VALUE \"FileVersion\", \"" + version + "\"",
             "VALUE \"ProductVersion\", \"" + version + "\"",
         })
        EXPECT_NE(resources.find(expected), std::string::npos) << expected << " is not in:\n" << resources;
}

// A read that fails after the input is open leaves the output of an earlier
// run as it was, with nothing beside it. Wine opens /proc/self/mem as a
// disk file, and reading its start fails.
TEST_F(windows_build, a_failed_read_leaves_the_old_output)
{
    write_file("out.txt", "keep");
    const run_result result = run({"/proc/self/mem", "out.txt"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.errors.rfind("hexinit: /proc/self/mem: ", 0), 0u) << result.errors;
    EXPECT_EQ(read_file("out.txt"), "keep");
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"out.txt"});
}

}  // namespace

// The Windows build's writer of COFF objects, beside hexinit.exe, as an
// MSVC project runs it: the same object, byte for byte, as this system's
// writer makes of the same file, for a DLL's array with every option.
TEST_F(windows_build, writes_the_objects_that_the_native_writer_does)
{
    const std::string windows_writer =
        fs::path(HEXINIT_WINDOWS_EXECUTABLE).replace_filename("hexinit_coff.exe").string();
    ASSERT_TRUE(fs::exists(windows_writer)) << windows_writer;
    std::string bytes;
    for (int i = 0; i < 300000; ++i)
        bytes += static_cast<char>(i * 31 + i / 7);
    write_file("in.bin", bytes);
    const std::vector<std::string> options = {
        "--machine",   "x64", "--name",           "blob",     "--section", ".hexinit_placed",
        "--alignment", "64",  "--nul-terminated", "--export", "in.bin"};
    run_options windows = wine_options(options);
    windows.arguments[0] = "hexinit_coff.exe";
    windows.arguments.push_back("windows.obj");
    const run_result windows_result = run_program(windows_writer, windows);
    ASSERT_EQ(windows_result.status, 0) << windows_result.errors;
    run_options native;
    native.arguments = {"hexinit_coff"};
    native.arguments.insert(native.arguments.end(), options.begin(), options.end());
    native.arguments.push_back("native.obj");
    const run_result native_result = run_program(HEXINIT_COFF_EXECUTABLE, native);
    ASSERT_EQ(native_result.status, 0) << native_result.errors;
    const std::string object = read_file("native.obj");
    EXPECT_GT(object.size(), bytes.size());
    EXPECT_TRUE(read_file("windows.obj") == object);
}
