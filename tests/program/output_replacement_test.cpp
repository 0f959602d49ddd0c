// A named output is replaced only by a whole conversion: the text goes into
// a new file beside it (one without a name where the system can), which
// takes the output's name once it is complete. After any failure or stop
// the old output, or none, is left as it was, with no file of the program's
// own left behind, whatever the length of the output's name. Where no file
// can be made beside it, or the output is no regular file, it is written in
// place, and a regular file so written is emptied by a failure or a stop.
#include "../support/injected_failure.h"
#include "../support/same_text.h"
#include "../support/text_model.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::set<std::string> names_in(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string bytes_counting_by_13(std::size_t size)
{
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>(i * 13));
    return bytes;
}

// What an earlier build left: longer than the new text, so that any of it
// left over shows.
const std::string old_output(40000, 'z');

struct stat status_of(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return status;
}

// Each failure part-way, in a file in a subfolder: the old output keeps
// every byte, or no output appears, and the folders hold nothing more.
TEST_F(injected_failure, a_failed_conversion_leaves_the_old_output_whole)
{
    const std::string bytes = bytes_counting_by_13(5000);  // about 30 kB of text
    write_file("in.bin", bytes);
    fs::create_directory("sub");
    const std::string changed = "hexinit: in.bin: file changed while it was read\n";
    const struct {
        std::vector<std::string> settings;
        std::string errors;
    } cases[] = {
        {{"HEXINIT_FAIL_READ_AFTER=0"}, "hexinit: in.bin: Input/output error\n"},
        {{"HEXINIT_FAIL_READ_AFTER=3000"}, "hexinit: in.bin: Input/output error\n"},
        {{"HEXINIT_FAIL_WRITE_AFTER=0"}, "hexinit: sub/out.txt: No space left on device\n"},
        {{"HEXINIT_FAIL_WRITE_AFTER=10000"}, "hexinit: sub/out.txt: No space left on device\n"},
        {{"HEXINIT_FAIL_CLOSE=1"}, "hexinit: sub/out.txt: Input/output error\n"},
        {{"HEXINIT_FAIL_RENAME=1"}, "hexinit: sub/out.txt: Invalid cross-device link\n"},
        // The input cut, grown or rewritten (of the same size) by another
        // program while it is read: the text would not be that of the file.
        {{"HEXINIT_CHANGE_INPUT_AFTER=1000", "HEXINIT_CHANGE_INPUT=cut"}, changed},
        {{"HEXINIT_CHANGE_INPUT_AFTER=1", "HEXINIT_CHANGE_INPUT=grow"}, changed},
        {{"HEXINIT_CHANGE_INPUT_AFTER=1", "HEXINIT_CHANGE_INPUT=touch"}, changed},
    };
    for (const auto& c : cases) {
        for (const bool existing : {true, false}) {
            fs::remove("sub/out.txt");
            write_file("in.bin", bytes);
            if (existing)
                write_file("sub/out.txt", old_output);
            const run_result result = run_failing(c.settings, {"in.bin", "sub/out.txt"});
            const std::string context =
                testing::PrintToString(c.settings) + (existing ? ", over an output" : ", no output yet");
            EXPECT_EQ(result.status, 2) << context;
            EXPECT_SAME_TEXT(result.output, "") << context;
            EXPECT_EQ(result.errors, c.errors) << context;
            EXPECT_EQ(names_in("."), (std::set<std::string>{"in.bin", "sub"})) << context;
            if (existing) {
                EXPECT_EQ(names_in("sub"), std::set<std::string>{"out.txt"}) << context;
                EXPECT_SAME_TEXT(read_file("sub/out.txt"), old_output) << context;
            } else {
                EXPECT_EQ(names_in("sub"), std::set<std::string>{}) << context;
            }
        }
    }
}

// Names as long as a file system takes (255 bytes): no longer name beside
// them would fit.
const std::string long_name = std::string(250, 'a') + ".inc";
std::string long_cjk_name()
{
    std::string name;
    for (int i = 0; i < 82; ++i)
        name += "漢";
    return name + ".inc";
}

// How the new text is written, and the library's settings that make the
// program write it so: into a file without a name (where the system can),
// into a named file beside the output (where it cannot), or in place (where
// no file can be made beside it).
enum class written { unnamed, named, in_place };
std::vector<std::string> settings_for(written way)
{
    switch (way) {
    case written::unnamed:
        return {};
    case written::named:
        return {"HEXINIT_NO_TMPFILE=1"};
    case written::in_place:
        return {"HEXINIT_FAIL_EXCLUSIVE_OPEN=1"};
    }
    return {};
}
const char* name_of(written way)
{
    return way == written::unnamed ? "without a name" : way == written::named ? "named" : "in place";
}

// Replacing an output takes two steps where the new file has no name: it is
// linked in beside the output, then put in its place. A failure of the
// second leaves the old output, and removes the name given in the first.
TEST_F(injected_failure, a_failed_replacing_leaves_no_new_file_beside_the_output)
{
    const std::string bytes = bytes_counting_by_13(100);
    write_file("in.bin", bytes);
    for (const written way : {written::unnamed, written::named}) {
        write_file("out.txt", old_output);
        std::vector<std::string> settings = settings_for(way);
        settings.push_back("HEXINIT_FAIL_REPLACE=1");
        const run_result result = run_failing(settings, {"in.bin", "out.txt"});
        EXPECT_EQ(result.status, 2) << name_of(way);
        EXPECT_EQ(result.errors, "hexinit: out.txt: Invalid cross-device link\n") << name_of(way);
        EXPECT_SAME_TEXT(read_file("out.txt"), old_output) << name_of(way);
        EXPECT_EQ(names_in("."), (std::set<std::string>{"in.bin", "out.txt"})) << name_of(way);
    }
}

// A run stopped part-way, as a build stopped with Ctrl-C is, by any signal
// that ends a program: the old output stays, with nothing beside it; one
// written in place is left empty, not half a list. A signal that the program
// was started with ignored stays ignored, as do those that end no program
// (SIGWINCH, SIGCHLD, SIGURG): the run carries on to the end. SIGKILL cannot be caught: a file
// without a name is all that leaves nothing then. The input is a FIFO, on
// which the program waits once it has written the text of what it was sent.
TEST_F(injected_failure, a_stopped_run_leaves_the_old_output_whole)
{
    ASSERT_EQ(mkfifo("in.fifo", 0600), 0);
    const std::string bytes = bytes_counting_by_13(100);
    const struct {
        int signal;
        written way;
        std::string output;
        bool ignored;
    } cases[] = {
        {SIGINT, written::unnamed, "out.txt", false},
        {SIGQUIT, written::unnamed, long_cjk_name(), false},
        {SIGKILL, written::unnamed, "out.txt", false},
        {SIGINT, written::named, long_name, false},
        {SIGINT, written::named, long_cjk_name(), false},
        {SIGTERM, written::named, "out.txt", false},
        {SIGHUP, written::named, "out.txt", false},
        {SIGHUP, written::named, "out.txt", true},
        {SIGQUIT, written::named, "out.txt", false},
        {SIGPIPE, written::named, "out.txt", false},
        {SIGXFSZ, written::named, "out.txt", false},
        {SIGALRM, written::named, "out.txt", false},
        {SIGUSR1, written::named, "out.txt", false},
        {SIGUSR2, written::named, "out.txt", false},
        {SIGRTMIN + 1, written::named, "out.txt", false},
        {SIGRTMIN + 3, written::unnamed, "out.txt", false},
        {SIGINT, written::in_place, "out.txt", false},
        {SIGTERM, written::in_place, long_name, false},
        {SIGQUIT, written::in_place, "out.txt", false},
        {SIGRTMIN + 1, written::in_place, "out.txt", false},
        // Signals whose own action ends no program: a resized terminal or an
        // ended child must not stop a conversion, nor Ctrl-Z (SIGTSTP)
        // followed by `fg` (SIGCONT).
        {SIGWINCH, written::named, "out.txt", false},
        {SIGCHLD, written::named, "out.txt", false},
        {SIGURG, written::named, "out.txt", false},
        {SIGTSTP, written::in_place, "out.txt", false},
        {SIGTSTP, written::named, "out.txt", false},
    };
    for (const auto& c : cases) {
        const bool carries_on =
            c.ignored || c.signal == SIGWINCH || c.signal == SIGCHLD || c.signal == SIGURG || c.signal == SIGTSTP;
        const std::string context = std::string(strsignal(c.signal)) + (c.ignored ? ", ignored, " : ", ") +
                                    name_of(c.way) + ", " + c.output.substr(0, 10);
        fs::remove(c.output);
        write_file(c.output, old_output);
        run_options options = failing(settings_for(c.way), {"in.fifo", c.output});
        options.ignore_file_size_signal = false;
        options.own_process_group = c.signal == SIGTSTP;
        // The program inherits what this process does with the signal.
        struct sigaction started_with {};
        struct sigaction previous {};
        started_with.sa_handler = c.ignored ? SIG_IGN : SIG_DFL;
        sigaction(c.signal, &started_with, &previous);
        running_program running(PRELOADABLE_EXECUTABLE, options);
        sigaction(c.signal, &previous, nullptr);

        const int writer = open("in.fifo", O_WRONLY | O_CLOEXEC);
        ASSERT_GE(writer, 0);
        write_all(writer, bytes);
        const auto has_written = [&] {
            switch (c.way) {
            case written::unnamed: {
                int unread = 1;
                return ioctl(writer, FIONREAD, &unread) == 0 && unread == 0;
            }
            case written::named:
                return names_in(".").size() == 3;
            case written::in_place:
                return read_file(c.output).rfind("{\n", 0) == 0;
            }
            return false;
        };
        for (int waited = 0; !has_written() && waited < 5000; ++waited)
            usleep(1000);
        EXPECT_TRUE(has_written()) << context << ": the program did not get so far";
        // Past the read, to the writing of the text.
        usleep(20000);
        running.send_signal(c.signal);
        if (c.signal == SIGTSTP) {
            EXPECT_TRUE(running.wait_until_stopped(10)) << context;
            running.send_signal(SIGCONT);
        }
        if (carries_on)
            usleep(100000);
        close(writer);
        const run_result result = running.wait();
        EXPECT_EQ(result.signal, carries_on ? 0 : c.signal) << context;
        const std::string left = carries_on ? model_text(bytes) : c.way == written::in_place ? "" : old_output;
        EXPECT_SAME_TEXT(read_file(c.output), left) << context;
        EXPECT_EQ(names_in("."), (std::set<std::string>{"in.fifo", c.output})) << context;
        fs::remove(c.output);
    }
}

// Whatever the length of its name, an output is replaced whole or not at
// all: a failed read leaves it as it was, and a whole run replaces it under
// its name alone, its other names keeping the old text.
TEST_F(injected_failure, an_output_of_the_longest_name_is_replaced_whole)
{
    const std::string bytes = bytes_counting_by_13(100);
    write_file("in.bin", bytes);
    for (const std::string& name : {long_name, long_cjk_name()}) {
        for (const written way : {written::unnamed, written::named}) {
            const std::string context = name.substr(0, 10) + ", " + name_of(way);
            write_file(name, old_output);
            fs::create_hard_link(name, "other.txt");
            const std::set<std::string> names = {"in.bin", name, "other.txt"};
            const run_result failed = run_failing(settings_for(way), {"/proc/self/mem", name});
            EXPECT_EQ(failed.status, 2) << context;
            EXPECT_SAME_TEXT(read_file(name), old_output) << context;
            EXPECT_EQ(names_in("."), names) << context;

            const run_result whole = run_failing(settings_for(way), {"in.bin", name});
            EXPECT_EQ(whole.status, 0) << context;
            EXPECT_EQ(whole.errors, "") << context;
            EXPECT_SAME_TEXT(read_file(name), model_text(bytes)) << context;
            EXPECT_SAME_TEXT(read_file("other.txt"), old_output) << context;
            EXPECT_EQ(names_in("."), names) << context;
            fs::remove(name);
            fs::remove("other.txt");
        }
    }
}

// An output that something else makes while the program converts (as two
// rules of a build that make one file would) is replaced by the whole text
// all the same. The input is a FIFO: once the program has read what was
// written to it, it has looked for the output and found none.
TEST_F(command_line, an_output_made_during_the_run_is_replaced_whole)
{
    ASSERT_EQ(mkfifo("in.fifo", 0600), 0);
    const std::string bytes = bytes_counting_by_13(100);
    run_options options;
    options.arguments = {"hexinit", "in.fifo", "out.txt"};
    running_program running(program(), options);
    const int writer = open("in.fifo", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    write_all(writer, bytes);
    int unread = 1;
    for (int waited = 0; unread > 0 && waited < 5000; ++waited) {
        ASSERT_EQ(ioctl(writer, FIONREAD, &unread), 0);
        usleep(1000);
    }
    write_file("out.txt", old_output);
    close(writer);
    const run_result result = running.wait();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_SAME_TEXT(read_file("out.txt"), model_text(bytes));
    EXPECT_EQ(names_in("."), (std::set<std::string>{"in.fifo", "out.txt"}));
}

// A read error that the system gives, not one injected: the output of an
// earlier run is not replaced by a list of no bytes that would compile.
TEST_F(command_line, read_error_after_opening_leaves_the_output)
{
    write_file("o2", "keep");
    const run_result result = run({"/proc/self/mem", "o2"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.errors, "hexinit: /proc/self/mem: Input/output error\n");
    EXPECT_SAME_TEXT(read_file("o2"), "keep");
    EXPECT_EQ(names_in("."), std::set<std::string>{"o2"});
}

// The new text arrives as a new file under the old name: a reader that
// opened the old output before still reads all of the old text. The new
// file has all of the old one's permission bits, set-user-ID, set-group-ID
// and sticky included (under umask 022 a new output would be 0644), and,
// run as root, its owner and group, also where only the group differs from
// root's, and for another user's set-user-ID file, whose bit a change of
// owner clears.
TEST_F(injected_failure, a_whole_run_replaces_the_output_keeping_its_permissions)
{
    const std::string bytes = bytes_counting_by_13(5000);
    write_file("in.bin", bytes);
    const bool as_root = geteuid() == 0;
    const struct {
        unsigned permissions;
        uid_t user;
        gid_t group;
    } cases[] = {
        {0600, 65534, 65534},  {0642, 0, 12345},      {0666, 65534, 12345},
        {04755, 65534, 12345}, {02775, 65534, 65534}, {01644, 0, 0},
    };
    for (const written way : {written::unnamed, written::named}) {
        for (const auto& c : cases) {
            std::ostringstream context;
            context << name_of(way) << ", permissions " << std::oct << c.permissions << std::dec << ", owner " << c.user
                    << ":" << c.group;
            write_file("out.txt", old_output);
            if (as_root) {
                ASSERT_EQ(chown("out.txt", c.user, c.group), 0);
            }
            ASSERT_EQ(chmod("out.txt", c.permissions), 0);
            const int earlier_reader = open("out.txt", O_RDONLY | O_CLOEXEC);
            ASSERT_GE(earlier_reader, 0);

            const mode_t previous_umask = umask(022);
            const run_result result = run_failing(settings_for(way), {"in.bin", "out.txt"});
            umask(previous_umask);
            EXPECT_EQ(result.status, 0) << context.str();
            EXPECT_EQ(result.errors, "") << context.str();
            EXPECT_SAME_TEXT(read_file("out.txt"), model_text(bytes)) << context.str();
            EXPECT_EQ(status_of("out.txt").st_mode & 07777, c.permissions) << context.str();
            if (as_root) {
                EXPECT_EQ(status_of("out.txt").st_uid, c.user) << context.str();
                EXPECT_EQ(status_of("out.txt").st_gid, c.group) << context.str();
            }
            EXPECT_EQ(names_in("."), (std::set<std::string>{"in.bin", "out.txt"})) << context.str();

            std::string seen(old_output.size() + 1, '\0');
            EXPECT_EQ(pread(earlier_reader, seen.data(), seen.size(), 0), static_cast<ssize_t>(old_output.size()))
                << context.str();
            seen.resize(old_output.size());
            EXPECT_SAME_TEXT(seen, old_output) << context.str();
            close(earlier_reader);
            fs::remove("out.txt");
        }
    }
}

// Run by a user who may not give a file away, the new file keeps the old
// output's group where the user is in it, as the old output's owner is
// another's (only root may give a file to another user).
TEST_F(command_line, a_user_in_the_old_outputs_group_keeps_it)
{
    write_file("in.bin", bytes_counting_by_13(100));
    write_file("out.txt", old_output);
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to give the old output to another user and a group of its own";
    ASSERT_EQ(chown("out.txt", 0, 12345), 0);
    ASSERT_EQ(chmod("out.txt", 0664), 0);
    run_options in_group;
    if (!run_unprivileged(in_group))
        GTEST_SKIP() << "cannot run the program as an unprivileged user "
                        "(setpriv missing, or the build folder not readable by others)";
    in_group.command_prefix.back() = "--groups=12345";
    const run_result result = run({"in.bin", "out.txt"}, in_group);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_SAME_TEXT(read_file("out.txt"), model_text(bytes_counting_by_13(100)));
    EXPECT_EQ(status_of("out.txt").st_uid, 65534u);
    EXPECT_EQ(status_of("out.txt").st_gid, 12345u);
    EXPECT_EQ(status_of("out.txt").st_mode & 07777, 0664u);
}

// A new output may be read and written by all, less what the umask takes
// away, however it is made: without a name, named where the system has no
// O_TMPFILE or no /proc to name such a file by, or in place where no file
// can be made beside it.
TEST_F(injected_failure, a_new_output_has_the_permissions_of_a_new_file)
{
    write_file("in.bin", bytes_counting_by_13(100));
    for (const std::vector<std::string>& settings : std::vector<std::vector<std::string>>{
             {}, {"HEXINIT_NO_TMPFILE=1"}, {"HEXINIT_NO_PROC=1"}, {"HEXINIT_FAIL_EXCLUSIVE_OPEN=1"}}) {
        for (const mode_t mask : {022, 002}) {
            const std::string context = testing::PrintToString(settings) + ", umask " + std::to_string(mask);
            const mode_t previous_umask = umask(mask);
            const run_result result = run_failing(settings, {"in.bin", "new.txt"});
            umask(previous_umask);
            EXPECT_EQ(result.status, 0) << context;
            EXPECT_EQ(status_of("new.txt").st_mode & 07777, 0666 & ~mask) << context;
            EXPECT_EQ(names_in("."), (std::set<std::string>{"in.bin", "new.txt"})) << context;
            fs::remove("new.txt");
        }
    }
}

// A symbolic link as the output stays, and the file it leads to is
// replaced, in its own folder: a relative link is read from the link's
// folder, and one that leads nowhere yet gets its file.
TEST_F(command_line, a_symbolic_link_as_output_stays_and_its_file_is_replaced)
{
    const std::string bytes = bytes_counting_by_13(100);
    write_file("in.bin", bytes);
    fs::create_directory("sub");
    fs::create_symlink("sub/target.txt", "link.txt");
    fs::create_symlink("target.txt", "sub/inner.txt");
    fs::create_symlink("link.txt", "chain.txt");
    fs::create_symlink(folder_ / "sub/target.txt", "absolute.txt");
    fs::create_symlink("sub/new.txt", "dangling.txt");
    const std::set<std::string> top = {"in.bin", "sub", "link.txt", "chain.txt", "absolute.txt", "dangling.txt"};
    const struct {
        std::string output;
        std::string file;
        std::set<std::string> in_sub;
    } cases[] = {
        {"link.txt", "sub/target.txt", {"target.txt", "inner.txt"}},
        {"sub/inner.txt", "sub/target.txt", {"target.txt", "inner.txt"}},
        {"chain.txt", "sub/target.txt", {"target.txt", "inner.txt"}},
        {"absolute.txt", "sub/target.txt", {"target.txt", "inner.txt"}},
        {"dangling.txt", "sub/new.txt", {"target.txt", "inner.txt", "new.txt"}},
    };
    for (const auto& c : cases) {
        write_file("sub/target.txt", old_output);
        const run_result result = run({"in.bin", c.output});
        EXPECT_EQ(result.status, 0) << c.output;
        EXPECT_EQ(result.errors, "") << c.output;
        EXPECT_SAME_TEXT(read_file(c.file), model_text(bytes)) << c.output;
        EXPECT_TRUE(fs::is_symlink(c.output)) << c.output;
        EXPECT_EQ(names_in("."), top) << c.output;
        EXPECT_EQ(names_in("sub"), c.in_sub) << c.output;
    }
    EXPECT_EQ(fs::read_symlink("link.txt"), "sub/target.txt");
    EXPECT_EQ(fs::read_symlink("sub/inner.txt"), "target.txt");
    EXPECT_EQ(fs::read_symlink("chain.txt"), "link.txt");
    EXPECT_EQ(fs::read_symlink("dangling.txt"), "sub/new.txt");
}

// An output with other names is replaced under the name given: the other
// names keep the old text, as they do when a compiler or linker replaces
// its output, so that a tree of hard-linked copies is not changed with it.
TEST_F(command_line, a_hard_linked_output_is_replaced_under_its_name_only)
{
    const std::string bytes = bytes_counting_by_13(100);
    write_file("in.bin", bytes);
    write_file("out.txt", old_output);
    fs::create_hard_link("out.txt", "other.txt");
    const run_result result = run({"in.bin", "out.txt"});
    EXPECT_EQ(result.status, 0);
    EXPECT_SAME_TEXT(read_file("out.txt"), model_text(bytes));
    EXPECT_SAME_TEXT(read_file("other.txt"), old_output);
    EXPECT_EQ(fs::hard_link_count("other.txt"), 1u);
    EXPECT_EQ(names_in("."), (std::set<std::string>{"in.bin", "out.txt", "other.txt"}));
}

// Standard output or standard error named as the output is written as the
// caller opened it: after what the commands before wrote into the same file,
// at the offset they share, and never emptied; `>>` appends to it.
TEST_F(command_line, a_standard_stream_named_as_the_output_is_written_as_it_stands)
{
    const std::string bytes = bytes_counting_by_13(100);
    write_file("in.bin", bytes);
    const struct {
        std::string commands;
        std::string file;
        std::string expected;
    } cases[] = {
        {"{ echo A; \"$@\" in.bin /dev/stdout; echo B; } > g", "g", "A\n" + model_text(bytes) + "B\n"},
        {"{ echo A; \"$@\" in.bin /dev/stdout; echo B; } >> g", "g", old_output + "A\n" + model_text(bytes) + "B\n"},
        {"{ echo A >&2; \"$@\" in.bin /dev/stderr; } 2> g", "g", "A\n" + model_text(bytes)},
        {"\"$@\" in.bin /dev/stderr 2>> g", "g", old_output + model_text(bytes)},
    };
    for (const auto& c : cases) {
        write_file(c.file, old_output);
        const ino_t inode = status_of(c.file).st_ino;
        run_options options;
        // The program (through its emulator, in a cross build) is "$@".
        options.command_prefix = {"/bin/sh", "-c", c.commands, "sh"};
        const run_result result = run({}, options);
        EXPECT_EQ(result.status, 0) << c.commands;
        EXPECT_SAME_TEXT(read_file(c.file), c.expected) << c.commands;
        EXPECT_EQ(status_of(c.file).st_ino, inode) << c.commands;
        EXPECT_EQ(names_in("."), (std::set<std::string>{"in.bin", c.file})) << c.commands;
    }
}

// Standard output that is a socket, which cannot be opened by a name, is
// written as it stands when it is named /dev/stdout, as when it is not named.
TEST_F(command_line, a_socket_as_standard_output_is_written_when_named)
{
    const std::string bytes = bytes_counting_by_13(1000);
    write_file("in.bin", bytes);
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"in.bin"}, {"in.bin", "/dev/stdout"}}) {
        const run_result result = run(arguments, with_standard_output({output_to::socket}));
        EXPECT_EQ(result.status, 0) << arguments.size();
        EXPECT_EQ(result.errors, "") << arguments.size();
        EXPECT_SAME_TEXT(result.output, model_text(bytes)) << arguments.size();
    }
}

// Files opened while standard input and output are closed are given their
// descriptors by the system: they are not taken for those streams, and the
// output is replaced whole, as any other.
TEST_F(command_line, files_opened_while_standard_streams_are_closed_are_not_taken_for_them)
{
    const std::string bytes = bytes_counting_by_13(100);
    write_file("in.bin", bytes);
    write_file("out.txt", old_output);
    run_options closed;
    closed.standard_input = {input_from::closed};
    closed.standard_output = {output_to::closed};
    const run_result result = run({"in.bin", "out.txt"}, closed);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_SAME_TEXT(read_file("out.txt"), model_text(bytes));
    EXPECT_EQ(names_in("."), (std::set<std::string>{"in.bin", "out.txt"}));
}

// Outputs that are no file to replace are written in place: a FIFO, whose
// reader gets the text and which stays a FIFO, and standard output under
// another name, still the file that the caller opened, appended to.
TEST_F(command_line, an_output_that_is_no_regular_file_is_written_in_place)
{
    const std::string bytes = bytes_counting_by_13(1000);  // text that the FIFO holds whole
    write_file("in.bin", bytes);
    ASSERT_EQ(mkfifo("out.fifo", 0600), 0);
    const int reader = open("out.fifo", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const run_result to_fifo = run({"in.bin", "out.fifo"});
    std::string text;
    read_until(reader, text, model_text(bytes).size() + 1, 5);
    // Grown as any pipe the program writes, so that it need not wait for
    // its reader at every few lines.
    EXPECT_GE(fcntl(reader, F_GETPIPE_SZ), 1 << 20);
    close(reader);
    EXPECT_EQ(to_fifo.status, 0);
    EXPECT_EQ(to_fifo.errors, "");
    EXPECT_SAME_TEXT(text, model_text(bytes));
    EXPECT_TRUE(fs::is_fifo("out.fifo"));
    EXPECT_EQ(names_in("."), (std::set<std::string>{"in.bin", "out.fifo"}));

    write_file("log.txt", old_output);
    const ino_t inode = status_of("log.txt").st_ino;
    const run_options to_log = with_standard_output({output_to::file, "log.txt"});
    const run_result to_standard_output = run({"in.bin", "/dev/stdout"}, to_log);
    EXPECT_EQ(to_standard_output.status, 0);
    EXPECT_EQ(to_standard_output.errors, "");
    EXPECT_SAME_TEXT(read_file("log.txt"), old_output + model_text(bytes));
    EXPECT_EQ(status_of("log.txt").st_ino, inode);
    EXPECT_EQ(names_in("."), (std::set<std::string>{"in.bin", "out.fifo", "log.txt"}));
}

// In a folder that cannot be written, an output that can be is written in
// place (the same file, now holding the text); a new output cannot be made.
// A link there to a file elsewhere is no such output: the file is replaced
// in its own folder.
TEST_F(command_line, in_a_folder_that_cannot_be_written_the_output_is_written_in_place)
{
    const std::string bytes = bytes_counting_by_13(100);
    write_file("in.bin", bytes);
    fs::create_directory("locked");
    write_file("locked/out.txt", old_output);
    write_file("target.txt", old_output);
    fs::create_symlink("../target.txt", "locked/link.txt");
    fs::permissions("locked/out.txt", static_cast<fs::perms>(0666));
    fs::permissions("target.txt", static_cast<fs::perms>(0666));
    fs::permissions("locked", static_cast<fs::perms>(0555));
    struct unlocked_at_the_end {
        ~unlocked_at_the_end() { fs::permissions("locked", fs::perms::owner_all, fs::perm_options::add); }
    } unlocked;
    const ino_t inode = status_of("locked/out.txt").st_ino;
    const ino_t target_inode = status_of("target.txt").st_ino;

    run_options unprivileged;
    if (!run_unprivileged(unprivileged))
        GTEST_SKIP() << "running as root, and cannot run the program as an unprivileged user "
                        "(setpriv missing, or the build folder not readable by others)";
    const run_result in_place = run({"in.bin", "locked/out.txt"}, unprivileged);
    EXPECT_EQ(in_place.status, 0);
    EXPECT_EQ(in_place.errors, "");
    EXPECT_SAME_TEXT(read_file("locked/out.txt"), model_text(bytes));
    EXPECT_EQ(status_of("locked/out.txt").st_ino, inode);

    const run_result new_output = run({"in.bin", "locked/new.txt"}, unprivileged);
    EXPECT_EQ(new_output.status, 2);
    EXPECT_EQ(new_output.errors, "hexinit: locked/new.txt: Permission denied\n");

    const run_result through_link = run({"in.bin", "locked/link.txt"}, unprivileged);
    EXPECT_EQ(through_link.status, 0);
    EXPECT_EQ(through_link.errors, "");
    EXPECT_SAME_TEXT(read_file("target.txt"), model_text(bytes));
    EXPECT_NE(status_of("target.txt").st_ino, target_inode);
    EXPECT_EQ(names_in("locked"), (std::set<std::string>{"out.txt", "link.txt"}));
    EXPECT_EQ(names_in("."), (std::set<std::string>{"in.bin", "locked", "target.txt"}));
}

// A copy of the fault library in a folder of its own that every user may
// read, for a program run as another user: the build's folder may be one
// that others cannot enter (a clone in a home folder of mode 0700, or made
// by mktemp -d), and the library must not be left out unseen.
class fault_library_open_to_all {
public:
    fault_library_open_to_all()
    {
        std::string folder = std::string(P_tmpdir) + "/hexinit-fault-library.XXXXXX";
        if (mkdtemp(folder.data()) == nullptr)
            throw std::runtime_error("cannot make a folder for the fault library: " + folder);
        folder_ = folder;
        fs::permissions(folder_, static_cast<fs::perms>(0755));
        fs::copy_file(FAULT_INJECTION_LIBRARY, path());
        fs::permissions(path(), static_cast<fs::perms>(0755));
    }
    ~fault_library_open_to_all() { fs::remove_all(folder_); }
    fault_library_open_to_all(const fault_library_open_to_all&) = delete;
    fault_library_open_to_all& operator=(const fault_library_open_to_all&) = delete;

    std::string path() const { return (folder_ / "libhexinit_fault_injection.so").string(); }

    // The options of a run that preload this copy in place of the build's library.
    run_options preloading_it(run_options options) const
    {
        for (std::string& entry : options.environment) {
            if (entry.rfind("LD_PRELOAD=", 0) == 0)
                entry = "LD_PRELOAD=" + path();
        }
        return options;
    }

private:
    fs::path folder_;
};

// Another user's file that all may write, in a folder that all may write
// but that is sticky (as /tmp is), may be written but not replaced: it is
// written in place once the text is whole, keeping its owner, as `>` would.
TEST_F(injected_failure, another_users_file_in_a_sticky_folder_is_written_in_place)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to give the output to another user and run the program as a third";
    const std::string bytes = bytes_counting_by_13(100);
    write_file("in.bin", bytes);
    fs::create_directory("sticky");
    ASSERT_EQ(chmod("sticky", 01777), 0);
    run_options unprivileged;
    if (!run_unprivileged(unprivileged))
        GTEST_SKIP() << "cannot run the program as an unprivileged user "
                        "(setpriv missing, or the build folder not readable by others)";
    const fault_library_open_to_all library;
    for (const written way : {written::unnamed, written::named}) {
        write_file("sticky/out.txt", old_output);
        ASSERT_EQ(chown("sticky/out.txt", 1234, 1234), 0);
        ASSERT_EQ(chmod("sticky/out.txt", 0666), 0);
        const ino_t inode = status_of("sticky/out.txt").st_ino;
        const run_result result =
            run_program(PRELOADABLE_EXECUTABLE,
                        library.preloading_it(failing(settings_for(way), {"in.bin", "sticky/out.txt"}, unprivileged)));
        EXPECT_EQ(result.status, 0) << name_of(way);
        EXPECT_EQ(result.errors, "") << name_of(way);
        EXPECT_SAME_TEXT(read_file("sticky/out.txt"), model_text(bytes)) << name_of(way);
        EXPECT_EQ(status_of("sticky/out.txt").st_ino, inode) << name_of(way);
        EXPECT_EQ(status_of("sticky/out.txt").st_uid, 1234u) << name_of(way);
        EXPECT_EQ(names_in("sticky"), std::set<std::string>{"out.txt"}) << name_of(way);
    }
}

// A file mounted over the output's name (a bind mount, as a container's
// volume may be) cannot be renamed over: the mounted file is written in
// place once the text is whole.
TEST_F(injected_failure, a_file_mounted_over_the_output_is_written_in_place)
{
    const std::string bytes = bytes_counting_by_13(100);
    write_file("in.bin", bytes);
    write_file("volume.txt", old_output);
    write_file("out.txt", "");
    if (mount("volume.txt", "out.txt", nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "cannot bind-mount a file here: " << std::strerror(errno);
    struct unmounted_at_the_end {
        ~unmounted_at_the_end() { umount2("out.txt", MNT_DETACH); }
    } unmounted;
    for (const written way : {written::unnamed, written::named}) {
        write_file("volume.txt", old_output);
        const run_result result = run_failing(settings_for(way), {"in.bin", "out.txt"});
        EXPECT_EQ(result.status, 0) << name_of(way);
        EXPECT_EQ(result.errors, "") << name_of(way);
        EXPECT_SAME_TEXT(read_file("volume.txt"), model_text(bytes)) << name_of(way);
        EXPECT_EQ(names_in("."), (std::set<std::string>{"in.bin", "out.txt", "volume.txt"})) << name_of(way);
    }
}

// An output that the system refuses to replace (the library refuses as over
// a file mounted over) is written in place once the text is whole; a write
// that fails or takes nothing there, or a stop meanwhile, leaves it empty,
// not part of a list, and each failure is reported with its own reason.
TEST_F(injected_failure, an_output_that_cannot_be_replaced_is_written_in_place_or_emptied)
{
    const std::string bytes = bytes_counting_by_13(5000);
    const std::string text = model_text(bytes);
    write_file("in.bin", bytes);
    // Past the text's own writes into the new file, into the copy in place.
    const std::string into_the_copy = std::to_string(text.size() + 1000);
    const struct {
        std::string setting;
        int status;
        int signal;
        std::string errors;
    } cases[] = {
        {"", 0, 0, ""},
        {"HEXINIT_FAIL_WRITE_AFTER=" + into_the_copy, 2, 0, "hexinit: out.txt: No space left on device\n"},
        {"HEXINIT_WRITES_TAKE_NOTHING_AFTER=" + into_the_copy, 2, 0, "hexinit: out.txt: Input/output error\n"},
        {"HEXINIT_SIGNAL_AFTER_WRITTEN=" + into_the_copy, -1, SIGTERM, ""},
    };
    for (const written way : {written::unnamed, written::named}) {
        for (const auto& c : cases) {
            const std::string context = std::string(name_of(way)) + ", " + c.setting;
            write_file("out.txt", old_output);
            const ino_t inode = status_of("out.txt").st_ino;
            std::vector<std::string> settings = settings_for(way);
            settings.push_back("HEXINIT_REPLACE_BUSY=1");
            if (!c.setting.empty())
                settings.push_back(c.setting);
            const run_result result = run_failing(settings, {"in.bin", "out.txt"});
            EXPECT_EQ(result.status, c.status) << context;
            EXPECT_EQ(result.signal, c.signal) << context;
            EXPECT_EQ(result.errors, c.errors) << context;
            EXPECT_SAME_TEXT(read_file("out.txt"), c.status == 0 ? text : "") << context;
            EXPECT_EQ(status_of("out.txt").st_ino, inode) << context;
            EXPECT_EQ(names_in("."), (std::set<std::string>{"in.bin", "out.txt"})) << context;
        }
    }
}

// Where the output cannot be written in place either (here it became a
// folder while the run was held before replacing it), the refusal is what
// is reported, and the new file is removed.
TEST_F(injected_failure, an_output_neither_replaced_nor_written_reports_the_refusal)
{
    write_file("in.bin", bytes_counting_by_13(100));
    for (const written way : {written::unnamed, written::named}) {
        fs::remove_all("out.txt");
        fs::remove("release");
        write_file("out.txt", old_output);
        std::vector<std::string> settings = settings_for(way);
        settings.push_back("HEXINIT_REPLACE_BUSY=1");
        settings.push_back("HEXINIT_HOLD_REPLACE=" + (folder_ / "release").string());
        running_program running(PRELOADABLE_EXECUTABLE, failing(settings, {"in.bin", "out.txt"}));
        // Held with its new file named beside the output.
        for (int waited = 0; names_in(".").size() < 3 && waited < 10000; ++waited)
            usleep(1000);
        EXPECT_EQ(names_in(".").size(), 3u) << name_of(way) << ": the program did not get so far";
        fs::remove("out.txt");
        fs::create_directory("out.txt");
        write_file("release", "");
        const run_result result = running.wait();
        EXPECT_EQ(result.status, 2) << name_of(way);
        EXPECT_EQ(result.errors, "hexinit: out.txt: Device or resource busy\n") << name_of(way);
        EXPECT_EQ(names_in("."), (std::set<std::string>{"in.bin", "out.txt", "release"})) << name_of(way);
    }
}

// Written in place, a failed conversion leaves the output empty: a file
// that no compiler takes for a list, rather than part of one. (The library
// refuses to make the file beside it, as a folder that cannot be written does.)
TEST_F(injected_failure, a_failure_in_place_leaves_the_output_empty)
{
    write_file("in.bin", bytes_counting_by_13(5000));
    for (const std::string setting :
         {"HEXINIT_FAIL_READ_AFTER=3000", "HEXINIT_FAIL_WRITE_AFTER=10000", "HEXINIT_FAIL_CLOSE=1"}) {
        write_file("out.txt", old_output);
        const ino_t inode = status_of("out.txt").st_ino;
        run_options options;
        options.environment = {"HEXINIT_FAIL_EXCLUSIVE_OPEN=1"};
        const run_result result = run_failing({setting}, {"in.bin", "out.txt"}, options);
        EXPECT_EQ(result.status, 2) << setting;
        EXPECT_NE(result.errors, "") << setting;
        EXPECT_EQ(status_of("out.txt").st_ino, inode) << setting;
        EXPECT_SAME_TEXT(read_file("out.txt"), "") << setting;
        EXPECT_EQ(names_in("."), (std::set<std::string>{"in.bin", "out.txt"})) << setting;
    }
}

// A run refused before the conversion makes no file at all, and changes none;
// an empty output name is refused at once, before the input is read.
TEST_F(command_line, a_refused_run_makes_no_file)
{
    write_file("data.bin", "data");
    fs::create_symlink("data.bin", "soft.bin");
    fs::create_hard_link("data.bin", "hard.bin");
    write_file("out.txt", "keep");
    const std::set<std::string> before = names_in(".");
    const std::string same = "input and output are the same file\n";
    const std::string missing = "No such file or directory\n";
    const struct {
        std::string input;
        std::string output;
        std::string errors;
    } cases[] = {
        {"data.bin", "soft.bin", "hexinit: soft.bin: " + same},
        {"data.bin", "hard.bin", "hexinit: hard.bin: " + same},
        {"missing.bin", "out.txt", "hexinit: missing.bin: " + missing},
        {"missing.bin", "new.txt", "hexinit: missing.bin: " + missing},
        {"/dev/zero", "", "hexinit: \"\": " + missing},
    };
    for (const auto& c : cases) {
        const run_result result = run({c.input, c.output});
        EXPECT_EQ(result.status, 2) << c.output;
        EXPECT_EQ(result.errors, c.errors) << c.output;
        EXPECT_EQ(names_in("."), before) << c.output;
    }
    EXPECT_SAME_TEXT(read_file("data.bin"), "data");
    EXPECT_SAME_TEXT(read_file("out.txt"), "keep");
}

// A signal that comes just as the program installs its handler for it
// (the fault library sends it then): a run started with it ignored, as
// under nohup, carries on to the end; one that was not ends, leaving the
// old output whole and nothing beside it.
TEST_F(injected_failure, a_signal_as_the_handler_is_installed_keeps_its_disposition)
{
    write_file("in.bin", bytes_counting_by_13(100));
    for (const bool ignored : {true, false}) {
        write_file("out.txt", old_output);
        run_options options = failing({"HEXINIT_SIGNAL_ON_INSTALL=" + std::to_string(SIGHUP)}, {"in.bin", "out.txt"});
        struct sigaction started_with {};
        struct sigaction previous {};
        started_with.sa_handler = ignored ? SIG_IGN : SIG_DFL;
        sigaction(SIGHUP, &started_with, &previous);
        running_program running(PRELOADABLE_EXECUTABLE, options);
        sigaction(SIGHUP, &previous, nullptr);
        const run_result result = running.wait();
        EXPECT_EQ(result.signal, ignored ? 0 : SIGHUP) << (ignored ? "ignored" : "not ignored");
        EXPECT_EQ(result.status, ignored ? 0 : -1) << (ignored ? "ignored" : "not ignored");
        EXPECT_SAME_TEXT(read_file("out.txt"), ignored ? model_text(bytes_counting_by_13(100)) : old_output);
        EXPECT_EQ(names_in("."), (std::set<std::string>{"in.bin", "out.txt"}));
    }
}

// A name that another program took just before this one tried it is that
// program's file. Where each name tried is taken so, the output is written
// in place, and a stop that empties it leaves all of those files alone.
TEST_F(injected_failure, a_stop_removes_no_file_that_another_program_made)
{
    ASSERT_EQ(mkfifo("in.fifo", 0600), 0);
    write_file("out.txt", old_output);
    run_options options = failing({"HEXINIT_NO_TMPFILE=1", "HEXINIT_NAMES_TAKEN=1"}, {"in.fifo", "out.txt"});
    running_program running(PRELOADABLE_EXECUTABLE, options);
    const int writer = open("in.fifo", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    write_all(writer, bytes_counting_by_13(100));
    for (int waited = 0; read_file("out.txt").rfind("{\n", 0) != 0 && waited < 5000; ++waited)
        usleep(1000);
    running.send_signal(SIGTERM);
    const run_result result = running.wait();
    close(writer);
    EXPECT_EQ(result.signal, SIGTERM);
    EXPECT_SAME_TEXT(read_file("out.txt"), "");
    std::set<std::string> others = names_in(".");
    others.erase("in.fifo");
    others.erase("out.txt");
    EXPECT_EQ(others.size(), 100u);  // each name that the program tried
    for (const std::string& name : others)
        EXPECT_EQ(name.rfind(".hexinit.", 0), 0u) << name;
}

// A named new file is made with the old output's permission bits from the
// start, never briefly readable by more users than the old output: on a
// file system that cannot change them after (fchmod fails), they are still
// the old output's.
TEST_F(injected_failure, a_named_new_file_is_made_with_the_old_permissions)
{
    write_file("in.bin", bytes_counting_by_13(100));
    for (const unsigned permissions : {0600u, 0640u}) {
        write_file("out.txt", old_output);
        ASSERT_EQ(chmod("out.txt", permissions), 0);
        const mode_t previous_umask = umask(022);
        const run_result result = run_failing({"HEXINIT_NO_TMPFILE=1", "HEXINIT_FAIL_CHMOD=1"}, {"in.bin", "out.txt"});
        umask(previous_umask);
        EXPECT_EQ(result.status, 0) << std::oct << permissions;
        EXPECT_EQ(status_of("out.txt").st_mode & 07777, permissions) << std::oct << permissions;
    }
}

// Several runs replacing outputs in one folder at once, each held (by the
// fault library) at the step that puts its new file in its output's place
// until all have got there: each has a new file of its own beside its
// output, none is written in place, and each output gets its whole text.
TEST_F(injected_failure, runs_at_once_in_one_folder_each_have_their_own_new_file)
{
    fs::create_directory("sub");
    constexpr int runs = 4;
    for (const written way : {written::unnamed, written::named}) {
        fs::remove("release");
        std::vector<std::unique_ptr<running_program>> running;
        std::set<std::string> outputs;
        for (int i = 0; i < runs; ++i) {
            const std::string output = "sub/out" + std::to_string(i) + ".txt";
            write_file("in" + std::to_string(i) + ".bin", bytes_counting_by_13(100 + static_cast<std::size_t>(i)));
            write_file(output, old_output);
            outputs.insert(output.substr(4));
            std::vector<std::string> settings = settings_for(way);
            settings.push_back("HEXINIT_HOLD_REPLACE=" + (folder_ / "release").string());
            running.push_back(std::make_unique<running_program>(
                PRELOADABLE_EXECUTABLE, failing(settings, {"in" + std::to_string(i) + ".bin", output})));
        }
        for (int waited = 0; names_in("sub").size() < 2 * runs && waited < 10000; ++waited)
            usleep(1000);
        EXPECT_EQ(names_in("sub").size(), 2u * runs) << name_of(way) << ": not every run has its own new file";
        write_file("release", "");
        for (int i = 0; i < runs; ++i) {
            const run_result result = running[static_cast<std::size_t>(i)]->wait();
            EXPECT_EQ(result.status, 0) << name_of(way) << ", run " << i;
            EXPECT_EQ(result.errors, "") << name_of(way) << ", run " << i;
            EXPECT_SAME_TEXT(read_file("sub/out" + std::to_string(i) + ".txt"),
                             model_text(bytes_counting_by_13(100 + static_cast<std::size_t>(i))))
                << name_of(way) << ", run " << i;
        }
        EXPECT_EQ(names_in("sub"), outputs) << name_of(way);
    }
}

// Where the name of a new file beside the output would be as long as a path
// may be (4096 bytes with its end), the stop clean-up cannot keep it: no
// such file is made, and the output is written in place. (The sanitizers
// show any byte written past the name's room.)
TEST_F(injected_failure, a_name_beside_the_output_too_long_to_keep_writes_it_in_place)
{
    std::string folder;
    std::vector<std::string> folders;
    while (folder.size() < 4000) {
        folder += std::string(199, 'd') + "/";
        folders.push_back(folder);
    }
    folder += std::string(4096 - std::string(".hexinit.123456").size() - folder.size() - 1, 'e') + "/";
    folders.push_back(folder);
    ASSERT_EQ(folder.size() + std::string(".hexinit.123456").size(), 4096u);
    fs::create_directories(folder);
    const std::string output = folder + "o.inc";
    const std::string bytes = bytes_counting_by_13(100);
    write_file("in.bin", bytes);
    // A file without a name takes the output's own name when there is none
    // yet; one that replaces an output would need the long name beside it.
    for (const written way : {written::named, written::unnamed}) {
        for (const bool existing : {false, true}) {
            const std::string context = std::string(name_of(way)) + (existing ? ", over an output" : ", a new output");
            if (existing)
                write_file(output, old_output);
            else
                fs::remove(output);
            const run_result result = run_failing(settings_for(way), {"in.bin", output});
            EXPECT_EQ(result.status, 0) << context;
            EXPECT_EQ(result.errors, "") << context;
            EXPECT_SAME_TEXT(read_file(output), model_text(bytes)) << context;
            EXPECT_EQ(names_in(folder), std::set<std::string>{"o.inc"}) << context;
        }
    }
    // Removed by names relative to this folder, which fit where whole paths would not.
    fs::remove(output);
    for (auto inner = folders.rbegin(); inner != folders.rend(); ++inner)
        fs::remove(*inner);
}

}  // namespace
