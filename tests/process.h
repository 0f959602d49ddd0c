#ifndef HEXINIT_TESTS_PROCESS_H
#define HEXINIT_TESTS_PROCESS_H

#include <optional>
#include <string>
#include <vector>

// How the program under test is started: its argument vector (entry 0 the
// name it is started by), and what its standard input and output are.
struct run_options {
    std::vector<std::string> arguments;
    std::string input;                   // piped into standard input
    std::optional<std::string> input_file;   // standard input read from this file instead
    std::optional<std::string> output_file;  // standard output appended to this file, not captured
    bool close_input = false;
    bool close_output = false;
    bool empty_argument_vector = false;  // run with argc == 0
    bool ignore_pipe_signal = false;     // start it with SIGPIPE ignored
    std::vector<std::string> environment;  // NAME=value entries added to this process's
    std::vector<std::string> command_prefix;  // run the executable through this, for example setpriv
};

struct run_result {
    int status = -1;  // exit status, or -1 if killed by a signal
    int signal = 0;   // the signal that ended it, if any
    std::string output;
    std::string errors;
};

// Runs the executable and waits for it to end.
run_result run_program(const std::string& executable, const run_options& options);

// A program left running with pipes to its standard input and output, for
// tests that talk to it while it runs.
struct running_program {
    int pid = -1;
    int input = -1;   // write end of its standard input
    int output = -1;  // read end of its standard output
    std::string errors_path;  // where its standard error goes
};

running_program start_program(const std::string& executable, const run_options& options);

// Reads from `fd` until `text` has `size` characters, the pipe ends, or
// `seconds` pass without data.
void read_until(int fd, std::string& text, std::size_t size, int seconds);

// Writes all of `bytes`, or stops where the reader has gone.
void write_all(int fd, const std::string& bytes);

// Waits for the program to end and returns how it ended, with what it
// wrote on standard error.
run_result wait_for(const running_program& program);

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& contents);

#endif
