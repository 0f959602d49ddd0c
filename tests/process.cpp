/*
 * Runs programs as child processes so that tests can check their exit status and what they write.
 * Both ways of starting one go through the same fork and exec step, with standard error sent to a
 * temporary file. One way feeds the input from a thread, collects the output in a file and waits
 * for the end; the other hands back open pipe ends for the test to use. Either way ends in the
 * wait that reaps the child, then reads and removes the error file. A test holding pipe ends
 * closes them itself, and a program that reads to the end of its input does not finish before
 * that.
 */
#include "process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::string temporary_path(const char* what)
{
    // mkstemp writes the name it chose over the X's, so this must be a writable array. The file
    // exists from then on, and callers open it again by name.
    char pattern[] = "/tmp/hexinit-test-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0)
        throw std::runtime_error(std::string("cannot create a file for ") + what);
    close(fd);
    return pattern;
}

// What is handed to exec: built before the fork, as the child may only
// make async-signal-safe calls.
struct exec_vectors {
    std::string path;
    // Owns the characters that argv and envp point into, so it must not change once they are
    // filled. Moving the whole struct keeps the pointers good; a copy's would still point into the
    // source.
    std::vector<std::string> strings;
    std::vector<char*> argv;
    std::vector<char*> envp;
};

exec_vectors exec_vectors_for(const std::string& executable, const run_options& options)
{
    exec_vectors vectors;
    std::vector<std::string> arguments = options.command_prefix;
    // execve does not search PATH, so the first prefix entry has to be a path. With prefix
    // {"/bin/p", "-x"}, executable "/b/h" and arguments {"h", "in"}, argv becomes /bin/p -x /b/h
    // in.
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
    std::vector<std::string> environment = options.environment;
    const auto set_by_options = [&](const std::string& entry) {
        for (const std::string& setting : options.environment) {
            // The = is part of the comparison: a setting "AB=1" replaces an inherited "AB=2" but
            // leaves "ABC=2" alone.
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
    // Pointers are taken only now that the vector is full, since growing it could move the
    // strings.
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
// streams (-1 for a closed one). The descriptors are the caller's to close.
pid_t spawn(const std::string& executable, const run_options& options, int input, int output, int errors)
{
    // Ignoring a signal outlasts exec, which is why the child sets its own choice below.
    ignore_pipe_signal_in_tests();
    exec_vectors vectors = exec_vectors_for(executable, options);
    const pid_t child = fork();
    if (child == 0) {
        // Only async-signal-safe calls from here to exec.
        std::signal(SIGPIPE, options.ignore_pipe_signal ? SIG_IGN : SIG_DFL);
        // dup2 leaves close-on-exec off the new descriptor, so the three standard streams survive
        // exec while the originals, opened with the flag, close.
        const int sources[] = {input, output, errors};
        for (int fd = 0; fd < 3; ++fd) {
            if (sources[fd] < 0)
                close(fd);
            else
                dup2(sources[fd], fd);
        }
        execve(vectors.path.c_str(), vectors.argv.data(), vectors.envp.data());
        // Reached only if execve fails; the test then sees status 127. _exit skips the exit
        // handlers and stream buffers copied from the parent.
        _exit(127);
    }
    return child;
}

int open_or_throw(const std::string& path, int flags)
{
    const int fd = open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path);
    return fd;
}

void make_pipe(int ends[2])
{
    // Without close-on-exec the child would keep the write end of its own input pipe and never see
    // the end of its input.
    if (pipe2(ends, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot create a pipe");
}


} // namespace

void write_all(int fd, const std::string& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = write(fd, bytes.data() + written, bytes.size() - written);
        if (put < 0 && errno == EINTR)
            continue;
        // With SIGPIPE ignored, a reader that has gone shows up here as a failed write.
        if (put <= 0)
            return;  // the program stopped reading
        written += static_cast<std::size_t>(put);
    }
}

std::string read_file(const std::string& path)
{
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
    const std::string output_path = options.output_file.value_or(temporary_path("standard output"));
    const std::string errors_path = temporary_path("standard error");
    int input_pipe[2];
    make_pipe(input_pipe);
    // Closing wins over a file, and a file over the pipe. When the pipe is not used, its read end
    // is still closed below, so the feeder's write fails at once instead of blocking.
    const int input = options.close_input ? -1
                      : options.input_file ? open_or_throw(*options.input_file, O_RDONLY)
                                           : input_pipe[0];
    const int output = options.close_output ? -1 : open_or_throw(output_path, O_WRONLY | O_APPEND);
    const int errors = open_or_throw(errors_path, O_WRONLY | O_TRUNC);

    const pid_t child = spawn(executable, options, input, output, errors);
    close(input_pipe[0]);
    // The pipe's read end is already closed, so -1 stands in for it and it is not closed twice.
    for (const int fd : {input == input_pipe[0] ? -1 : input, output, errors}) {
        if (fd >= 0)
            close(fd);
    }
    std::thread feeder([&] {
        write_all(input_pipe[1], options.input);
        close(input_pipe[1]);
    });
    run_result result = wait_for(running_program{child, -1, -1, errors_path});
    // The child has ended by now, so a feeder blocked on a full pipe has been released by the
    // failed write.
    feeder.join();
    if (!options.output_file) {
        result.output = read_file(output_path);
        unlink(output_path.c_str());
    }
    return result;
}

running_program start_program(const std::string& executable, const run_options& options)
{
    int input_pipe[2];
    int output_pipe[2];
    make_pipe(input_pipe);
    make_pipe(output_pipe);
    running_program program;
    program.errors_path = temporary_path("standard error");
    const int input = options.input_file ? open_or_throw(*options.input_file, O_RDONLY) : input_pipe[0];
    const int errors = open_or_throw(program.errors_path, O_WRONLY | O_TRUNC);
    program.pid = spawn(executable, options, input, output_pipe[1], errors);
    close(input_pipe[0]);
    // The parent's copy of the output's write end must go, or reading the output would never reach
    // its end.
    for (const int fd : {input == input_pipe[0] ? -1 : input, output_pipe[1], errors}) {
        if (fd >= 0)
            close(fd);
    }
    program.input = input_pipe[1];
    program.output = output_pipe[0];
    return program;
}

void read_until(int fd, std::string& text, std::size_t size, int seconds)
{
    char buffer[4096];
    while (text.size() < size) {
        pollfd ready{fd, POLLIN, 0};
        // The time limit starts anew for each wait, so a slow but steady writer can take longer in
        // total. A closed pipe also wakes poll, and read then returns 0.
        if (poll(&ready, 1, seconds * 1000) <= 0)
            return;
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0)
            return;
        // A read takes whatever is there, up to 4096 bytes, so the text can end up longer than
        // asked.
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

run_result wait_for(const running_program& program)
{
    int wait_status = 0;
    waitpid(program.pid, &wait_status, 0);
    run_result result;
    // An exit with 2 gives status 2 and signal 0; a death by SIGKILL gives status -1 and signal 9.
    result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    result.signal = WIFSIGNALED(wait_status) ? WTERMSIG(wait_status) : 0;
    result.errors = read_file(program.errors_path);
    unlink(program.errors_path.c_str());
    return result;
}
