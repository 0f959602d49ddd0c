/*
 * Runs a program as a child process, with its standard streams, environment and limits chosen by a
 * test, and gathers its output and how it ended. run_program does a whole run in one call, while
 * running_program leaves the child going so that a test can feed, signal and await it. Both start
 * it through spawn, which prepares all that exec needs before forking, and collect it through
 * wait_until_ended, which kills it at a deadline. Closing this process's copies of the child's
 * descriptors matters throughout, as a pipe reports its end only once no writer holds it.
 */
#include "process.h"

#include "descriptors.h"
#include "emulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

descriptor open_or_throw(const std::string& path, int flags)
{
    // dup2 in spawn makes copies without the close-on-exec flag, so the child keeps its standard
    // streams but not this descriptor. No mode is passed, so `flags` must not ask for creation.
    const int fd = open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path);
    return descriptor(fd);
}

// The descriptor to give the program as its standard input; `pipe` is the
// read end of the pipe that run_options::input is written into.
descriptor standard_input_for(const run_options& options, pipe_ends& pipe)
{
    switch (options.standard_input.from) {
    case input_from::pipe:
        // The caller's pipe gives up its read end here; in the other cases it keeps it, and has to
        // close it itself.
        return std::move(pipe.read);
    case input_from::file:
        return open_or_throw(options.standard_input.path, O_RDONLY);
    case input_from::closed:
        break;
    }
    return descriptor();
}

// What is handed to exec: built before the fork, as the child may only
// make async-signal-safe calls.
struct exec_vectors {
    std::string path;
    // argv and envp point into these strings, so none may be added or changed once the pointers
    // are taken, and a copy of the struct would still point into the original.
    std::vector<std::string> strings;
    std::vector<char*> argv;
    std::vector<char*> envp;
};

// Builds prefix, emulator, executable, then the arguments after entry 0. With the emulator command
// {/q, -0, hexinit}, executable /b/p and arguments {hexinit, -x}, argv is /q -0 hexinit /b/p -x.
exec_vectors exec_vectors_for(const std::string& executable, const run_options& options)
{
    exec_vectors vectors;
    std::vector<std::string> arguments = options.command_prefix;
    // Under an emulator, the options' environment is set in the program's alone.
    const std::vector<std::string> emulator = emulator_command(options.arguments, options.environment);
    arguments.insert(arguments.end(), emulator.begin(), emulator.end());
    // execve does not search PATH, so a prefix or emulator has to be named by its path.
    vectors.path = arguments.empty() ? executable : arguments.front();
    if (!arguments.empty()) {
        arguments.push_back(executable);
        // The prefix command runs the executable by its path, named as asked.
        arguments.insert(arguments.end(), options.arguments.begin() + (options.arguments.empty() ? 0 : 1),
                         options.arguments.end());
    } else if (!options.empty_argument_vector) {
        arguments = options.arguments;
    }
    // This process's environment, less the variables that the options set.
    std::vector<std::string> environment = emulator.empty() ? options.environment : std::vector<std::string>{};
    // Compares up to and including the '=': the setting TMPDIR=/x drops an inherited TMPDIR=/tmp
    // (7 characters alike) but keeps TMPDIRS=/y. Every setting needs its '='. This also holds
    // under an emulator, which then sees neither value.
    const auto set_by_options = [&](const std::string& entry) {
        for (const std::string& setting : options.environment) {
            if (entry.compare(0, setting.find('=') + 1, setting, 0, setting.find('=') + 1) == 0)
                return true;
        }
        return false;
    };
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!set_by_options(*entry))
            environment.emplace_back(*entry);
    }

    vectors.strings = arguments;
    vectors.strings.insert(vectors.strings.end(), environment.begin(), environment.end());
    // Pointers are taken only now that `strings` has stopped growing. With 2 arguments and 3
    // variables, entries 0 and 1 go to argv and 2 to 4 to envp.
    for (std::size_t i = 0; i < vectors.strings.size(); ++i)
        (i < arguments.size() ? vectors.argv : vectors.envp).push_back(vectors.strings[i].data());
    vectors.argv.push_back(nullptr);
    vectors.envp.push_back(nullptr);
    return vectors;
}

void ignore_pipe_signal_in_tests()
{
    // A program that stops reading early must not kill the test with SIGPIPE.
    static const bool ignored = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    (void)ignored;
}

// Starts the executable with `input`, `output` and `errors` as its standard
// streams (-1 for a closed one), and with its files limited in size. The
// descriptors stay the caller's.
pid_t spawn(const std::string& executable, const run_options& options, int input, int output, int errors)
{
    ignore_pipe_signal_in_tests();
    exec_vectors vectors = exec_vectors_for(executable, options);
    // Soft and hard limit are the same, so an unprivileged program cannot raise its own.
    const rlimit file_size{file_size_limit, file_size_limit};
    const rlimit no_core{0, 0};
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("cannot start " + executable);
    if (child == 0) {
        // Only async-signal-safe calls from here to exec.
        if (options.own_process_group)
            setpgid(0, 0);
        // An ignored signal stays ignored across exec, so without this the program would inherit
        // the SIG_IGN that the tests set for themselves.
        std::signal(SIGPIPE, options.ignore_pipe_signal ? SIG_IGN : SIG_DFL);
        // A write past the limit then fails with EFBIG, which the program reports.
        setrlimit(RLIMIT_FSIZE, &file_size);
        // Left at its default, SIGXFSZ ends the program at the limit before it can see the error.
        std::signal(SIGXFSZ, options.ignore_file_size_signal ? SIG_IGN : SIG_DFL);
        // A program that a test stops with SIGQUIT leaves no core in its folder.
        setrlimit(RLIMIT_CORE, &no_core);
        // The sources must be numbered above 2: a lower one could be overwritten by an earlier
        // dup2, and one copied onto itself would keep its close-on-exec flag.
        const int sources[] = {input, output, errors};
        for (int fd = 0; fd < 3; ++fd) {
            if (sources[fd] < 0)
                close(fd);
            else
                dup2(sources[fd], fd);
        }
        execve(vectors.path.c_str(), vectors.argv.data(), vectors.envp.data());
        // Reached only if exec failed, which the test sees as status 127. _exit leaves out the
        // exit handlers and stdio buffers inherited from the test process.
        _exit(127);
    }
    return child;
}

// Waits for the child to end, for at most `seconds`; after that it is
// killed and the test fails. The result has no output or errors yet.
run_result wait_until_ended(pid_t child, int seconds)
{
    using clock = std::chrono::steady_clock;
    const clock::time_point deadline = clock::now() + std::chrono::seconds(seconds);
    int wait_status = 0;
    // With WNOHANG, 0 means that the child still runs, so it is polled until the deadline.
    pid_t ended = waitpid(child, &wait_status, WNOHANG);
    while (ended == 0 && clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        ended = waitpid(child, &wait_status, WNOHANG);
    }
    if (ended == 0) {
        kill(child, SIGKILL);
        // Reaps the killed child and fills in `wait_status`, so the result reports SIGKILL.
        // ADD_FAILURE does not throw by default, and the caller goes on to clean up.
        waitpid(child, &wait_status, 0);
        ADD_FAILURE() << "the program still ran after " << seconds << " s, and was killed";
    }
    run_result result;
    // An exit with 3 gives status 3 and signal 0; an end by SIGTERM gives status -1 and signal 15.
    result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    result.signal = WIFSIGNALED(wait_status) ? WTERMSIG(wait_status) : 0;
    return result;
}

}  // namespace

std::string temporary_folder()
{
    for (const char* variable : {"HEXINIT_TEST_FOLDER", "TMPDIR"}) {
        const char* folder = std::getenv(variable);
        // A variable set to nothing counts as not set, and the next one is tried.
        if (folder != nullptr && *folder != '\0')
            return folder;
    }
    return "/tmp";
}

temporary_file::temporary_file(const std::string& purpose)
{
    std::string pattern = temporary_folder() + "/hexinit-test-XXXXXX";
    // mkstemp creates the file and writes its name over the X's in `pattern`. Only the name is
    // kept, as users open the file by path.
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        throw std::runtime_error("cannot create a file for " + purpose + " in " + temporary_folder());
    close(fd);
    path_ = pattern;
}

temporary_file::~temporary_file()
{
    unlink(path_.c_str());
}

void write_all(int fd, const std::string& bytes)
{
    // A pipe may take just part of the bytes, so each turn goes on from where the last one
    // stopped.
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = write(fd, bytes.data() + written, bytes.size() - written);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return;  // the program stopped reading
        written += static_cast<std::size_t>(put);
    }
}

// `size` is the total that `text` should reach, counting what it already holds. `seconds` bounds
// each wait for more bytes, not the whole call; the end of the stream, an error or a timeout
// leaves `text` shorter.
void read_until(int fd, std::string& text, std::size_t size, int seconds)
{
    char buffer[4096];
    while (text.size() < size) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, seconds * 1000) <= 0)
            return;
        // Never asks for more than is missing, so later bytes stay in the pipe for the next call.
        const ssize_t got = read(fd, buffer, std::min(sizeof buffer, size - text.size()));
        if (got <= 0)
            return;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

std::string read_file(const std::string& path)
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const std::string& contents)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << contents;
}

run_result run_program(const std::string& executable, const run_options& options)
{
    const temporary_file errors_file("standard error");
    std::optional<temporary_file> captured;
    descriptor output;
    descriptor output_reader;
    switch (options.standard_output.to) {
    case output_to::captured_file:
        captured.emplace("standard output");
        output = open_or_throw(captured->path(), O_WRONLY | O_APPEND);
        break;
    case output_to::pipe: {
        pipe_ends output_pipe = make_pipe();
        output = std::move(output_pipe.write);
        output_reader = std::move(output_pipe.read);
        break;
    }
    case output_to::socket: {
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            throw std::runtime_error("cannot create a pair of sockets");
        output = descriptor(ends[0]);
        output_reader = descriptor(ends[1]);
        break;
    }
    case output_to::file:
        output = open_or_throw(options.standard_output.path, O_WRONLY | O_APPEND);
        break;
    case output_to::closed:
        break;
    }
    pipe_ends input_pipe = make_pipe();
    descriptor input = standard_input_for(options, input_pipe);
    descriptor errors = open_or_throw(errors_file.path(), O_WRONLY | O_TRUNC);

    const pid_t child = spawn(executable, options, input.get(), output.get(), errors.get());
    // Only the child holds these now, so the feeder stops once it has gone.
    input_pipe.read.reset();
    input.reset();
    // If this copy of a pipe's write end stayed open, read_until would not see the end of the
    // output and would wait out its time limit.
    output.reset();
    errors.reset();
    // Input is written on a thread of its own, because a program blocked on a full output pipe
    // stops reading, and one thread doing both could wait forever. When standard input is not the
    // pipe, nothing holds its read end and the write fails at once.
    std::thread feeder([&] {
        write_all(input_pipe.write.get(), options.input);
        input_pipe.write.reset();
    });
    std::string piped;
    if (output_reader.get() >= 0) {
        // The output is drained before waiting for the child, which could not end while blocked on
        // a full pipe.
        read_until(output_reader.get(), piped, file_size_limit, options.time_limit_seconds);
        output_reader.reset();
    }
    run_result result = wait_until_ended(child, options.time_limit_seconds);
    feeder.join();
    // Output sent to a file named by the test, or to a closed descriptor, leaves this empty.
    result.output = captured ? read_file(captured->path()) : piped;
    result.errors = read_file(errors_file.path());
    return result;
}

running_program::running_program(const std::string& executable, const run_options& options)
    : errors_("standard error"), time_limit_seconds_(options.time_limit_seconds)
{
    if (options.standard_input.from == input_from::closed)
        throw std::invalid_argument("a running program reads a pipe or a file");
    // Output goes to a pipe whatever `options.standard_output` says, and `options.input` is not
    // written: the test does that itself.
    pipe_ends input_pipe = make_pipe();
    pipe_ends output_pipe = make_pipe();
    const descriptor input = standard_input_for(options, input_pipe);
    const descriptor errors = open_or_throw(errors_.path(), O_WRONLY | O_TRUNC);
    pid_ = spawn(executable, options, input.get(), output_pipe.write.get(), errors.get());
    // The members take over the ends only after spawn has succeeded. If something throws earlier,
    // the destructor does not run, and the local objects close them.
    input_ = input_pipe.write.release();
    output_ = output_pipe.read.release();
}

running_program::~running_program()
{
    close_input();
    close_output();
    // A program that was never waited for is killed and reaped here, so none outlives its test.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

void running_program::close_input()
{
    // The member becomes -1 first, so a second call, such as the destructor's, does not close a
    // number that may since belong to another file.
    descriptor closing(std::exchange(input_, -1));
}

void running_program::close_output()
{
    descriptor closing(std::exchange(output_, -1));
}

void running_program::send_signal(int signal)
{
    // After wait() the pid is -1, which kill would take as every process it may signal.
    if (pid_ > 0)
        kill(pid_, signal);
}

bool running_program::wait_until_stopped(int seconds)
{
    using clock = std::chrono::steady_clock;
    const clock::time_point deadline = clock::now() + std::chrono::seconds(seconds);
    int wait_status = 0;
    while (pid_ > 0 && clock::now() < deadline) {
        // WUNTRACED makes waitpid report a stopped child too. One that ended instead gives false,
        // as does running out of time.
        if (waitpid(pid_, &wait_status, WUNTRACED | WNOHANG) == pid_)
            return WIFSTOPPED(wait_status);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

run_result running_program::wait()
{
    // Standard input is left open: a program that reads to its end needs close_input() first, or
    // it runs into the time limit. Output is not in the result, as the test reads it from the
    // pipe.
    run_result result = wait_until_ended(pid_, time_limit_seconds_);
    pid_ = -1;
    result.errors = read_file(errors_.path());
    return result;
}
