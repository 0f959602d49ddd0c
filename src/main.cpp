#include "fd_io.h"
#include "file_io.h"
#include "hex_initializer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Failures are one line on standard error: the program, the file and why.
// Standard error stays in text mode, so on Windows the line ends in CR LF.
void report_failure(const char* file, const char* reason)
{
    std::fprintf(stderr, "hexinit: %s: %s\n", file, reason);
}

void report_error(const char* file, int error)
{
    report_failure(file, std::strerror(error));
}

// The usage text must reach standard output too: a failure there is reported
// and turns the status into 2.
int finish_usage(int status)
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        report_error("standard output", errno);
        return 2;
    }
    return status;
}

// Converts the named input (or standard input) into the named output (or
// standard output) and returns the exit status: 0, or 2 after any failure.
int convert(const char* input_path, const char* output_path)
{
    const char* input_name = input_path != nullptr ? input_path : "standard input";
    const char* output_name = output_path != nullptr ? output_path : "standard output";

    // A closed standard output is found before the input is opened, as the
    // input file would otherwise be given its descriptor.
    if (output_path == nullptr && standard_output() < 0) {
        report_error(output_name, errno);
        return 2;
    }
    const int input = input_path != nullptr ? open_input_file(input_path) : standard_input();
    if (input < 0) {
        report_error(input_name, errno);
        return 2;
    }
    const int output = output_path != nullptr ? open_output_file(output_path) : standard_output();
    if (output < 0) {
        report_error(output_name, errno);
        return 2;
    }
    // Emptying the output only now keeps an input that is also the output intact.
    if (same_file(input, output)) {
        report_failure(output_name, "input and output are the same file");
        return 2;
    }
    // Only a named output is emptied: standard output is left as the caller
    // opened it, appending to a file included.
    if (output_path != nullptr && !truncate_output_file(output)) {
        report_error(output_name, errno);
        return 2;
    }

    // Text for the bytes read so far reaches the output before each wait for
    // more input. A small file needs buffers no larger than itself; one that
    // gives no size (as those under /proc) may still hold much.
    const std::optional<std::uint64_t> input_size = regular_file_size(input);
    fd_byte_source source(input, input_size.has_value());
    fd_text_sink sink(output, prepare_output(output), lines_end_with_crlf);
    write_hex_initializer(source, sink, fastest_line_encoder(),
                          input_size.value_or(0) > 0 ? input_block_for(*input_size) : largest_input_block);

    // Failures before the conversion have returned at once. Those during it
    // are kept by the source and the sink, as errno values, and decide the
    // status here, with a failed close: the system's last chance to report a
    // write.
    int status = 0;
    if (source.error() != 0) {
        report_error(input_name, source.error());
        status = 2;
    }
    // Closing also reports errors that the file system defers to the close.
    const int write_error = sink.error();
    const bool closed = close_file(output);
    if (write_error != 0 || !closed) {
        report_error(output_name, write_error != 0 ? write_error : errno);
        status = 2;
    }
    if (input_path != nullptr)
        close_file(input);
    return status;
}

} // namespace

bool is_help_option(const char* argument)
{
    for (const char* option : {"-h", "--help", "/?"}) {
        if (std::strcmp(argument, option) == 0)
            return true;
    }
    return false;
}

// Through the C library's standard output, in text mode: on Windows its line
// feeds reach the console or file as CR LF.
void print_usage(const char* program_name)
{
    std::printf("Usage: %s [infile] [outfile]\n"
                "\tIf [infile] is not specified stdin is used.\n"
                "\tIf [outfile] is not specified stdout is used.\n",
                program_name);
}

int main(int argc, char* argv[])
{
    // Help wins wherever it stands, before any file is touched.
    for (int i = 1; i < argc; ++i) {
        if (is_help_option(argv[i])) {
            print_usage(argv[0]);
            return finish_usage(0);
        }
    }
    if (argc > 3) {
        print_usage(argv[0]);
        return finish_usage(1);
    }
    // An empty argument vector (argc 0) converts standard input to standard output.
    return convert(argc > 1 ? argv[1] : nullptr, argc > 2 ? argv[2] : nullptr);
}
