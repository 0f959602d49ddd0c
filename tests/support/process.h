#ifndef HEXINIT_TESTS_PROCESS_H
#define HEXINIT_TESTS_PROCESS_H

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// Every program is started with the files it writes limited to this size,
// so that one writing without end (for example appending to its own input)
// fails soon with "File too large" instead of filling the disk. No test
// needs more than a fraction of it.
constexpr std::size_t file_size_limit = std::size_t{8} << 20;

// Where the program's standard input comes from.
enum class input_from {
    pipe,  // run_options::input, through a pipe
    file,  // the file at the path
    closed,
};

// Where its standard output goes.
enum class output_to {
    captured_file,  // a temporary file, read into run_result::output
    pipe,           // a pipe, read into run_result::output as it comes
    socket,         // one end of a pair of sockets, read the same way
    file,           // appended to the file at the path; run_result::output stays empty
    closed,
};

struct input_source {
    input_source(input_from source = input_from::pipe, std::string file = {}) : from(source), path(std::move(file)) {}
    input_from from;
    std::string path;
};

struct output_destination {
    output_destination(output_to destination = output_to::captured_file, std::string file = {})
        : to(destination), path(std::move(file))
    {
    }
    output_to to;
    std::string path;
};

// How the program under test is started: its argument vector (entry 0 the
// name it is started by), and what its standard input and output are.
struct run_options {
    std::vector<std::string> arguments;
    std::string input;  // piped into standard input
    input_source standard_input;
    output_destination standard_output;
    bool empty_argument_vector = false;   // run with argc == 0
    bool ignore_pipe_signal = false;      // start it with SIGPIPE ignored
    bool ignore_file_size_signal = true;  // with SIGXFSZ ignored, so that a write past the limit fails with EFBIG
    // In a process group of its own, as a shell starts a job: SIGTSTP then
    // stops it even where the tests' own group is orphaned (as when the
    // suite runs in the background), in which the system discards it.
    bool own_process_group = false;
    std::vector<std::string> environment;     // NAME=value entries added to this process's
    std::vector<std::string> command_prefix;  // run the executable through this, for example setpriv
    int time_limit_seconds = 10;              // killed, and the test failed, if it runs longer
};

struct run_result {
    int status = -1;  // exit status, or -1 if killed by a signal
    int signal = 0;   // the signal that ended it, if any
    std::string output;
    std::string errors;
};

// Runs the executable and waits for it to end.
run_result run_program(const std::string& executable, const run_options& options);

// The folder for temporary files: HEXINIT_TEST_FOLDER, which the Windows
// tests are given as Wine needs TMPDIR as it is, or TMPDIR, or /tmp.
std::string temporary_folder();

// An empty file made in the temporary folder, removed with this object.
class temporary_file {
public:
    explicit temporary_file(const std::string& purpose);
    ~temporary_file();
    temporary_file(const temporary_file&) = delete;
    temporary_file& operator=(const temporary_file&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A program left running with a pipe from its standard output, whatever the
// options say of it, and one to its standard input unless that is a file,
// for tests that talk to it while it runs. Whatever happens in the test, the
// program is ended and its pipes and files are gone with this object.
class running_program {
public:
    running_program(const std::string& executable, const run_options& options);
    ~running_program();
    running_program(const running_program&) = delete;
    running_program& operator=(const running_program&) = delete;

    int input() const { return input_; }    // write end of its standard input
    int output() const { return output_; }  // read end of its standard output
    void close_input();
    void close_output();
    void send_signal(int signal);  // as a user or a build tool stopping it would
    // Waits, at most `seconds`, until a stop signal (SIGTSTP, as Ctrl-Z
    // sends) has stopped it: false if it did not.
    bool wait_until_stopped(int seconds);

    // Waits for the program to end and returns how it ended, with what it
    // wrote on standard error. One still running after the time limit is
    // killed, and the test fails.
    run_result wait();

private:
    temporary_file errors_;
    int time_limit_seconds_;
    int pid_ = -1;
    int input_ = -1;
    int output_ = -1;
};

// Reads from `fd` until `text` has `size` characters, the pipe ends, or
// `seconds` pass without data.
void read_until(int fd, std::string& text, std::size_t size, int seconds);

// Writes all of `bytes`, or stops where the reader has gone.
void write_all(int fd, const std::string& bytes);

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& contents);

#endif
