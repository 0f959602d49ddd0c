#include "console_text.h"
#include "descriptor_io.h"
#include "hex_initializer.h"
#include "output_file.h"
#include "program_arguments.h"
#include "system_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Failures are one line on standard error: the program, the file and why;
// the exit status is then 2. Standard error stays in text mode, so on
// Windows the line ends in CR LF (and a console shows it in any script).
int fail(const char* file, const char* reason)
{
    write_text(stderr, "hexinit: " + shown_name(file) + ": " + reason + "\n");
    return 2;
}

int fail(const char* file, int error)
{
    return fail(file, error_text(error).c_str());
}

bool is_help_option(const char* argument)
{
    for (const char* option : {"-h", "--help", "/?"}) {
        if (std::strcmp(argument, option) == 0)
            return true;
    }
    return false;
}

// Through the C library's standard output, in text mode: on Windows its line
// feeds reach a file as CR LF, and a console shows the name in any script.
// The usage text must reach standard output too: a failure there is
// reported, and the status is 2.
int print_usage(const std::string& program_name, int status)
{
    const bool written = write_text(stdout, "Usage: " + program_name +
                                                " [infile] [outfile]\n"
                                                "\tIf [infile] is not specified stdin is used.\n"
                                                "\tIf [outfile] is not specified stdout is used.\n");
    if (!written || std::fflush(stdout) != 0 || std::ferror(stdout))
        return fail("standard output", errno);
    return status;
}

// The first failure of the output is the one reported: a failed write, or
// else a failed close, through which file systems report writes they
// deferred, or a failed replacing of a named output by the new text, which
// takes place only if the conversion was `whole` and wrote it all. Standard
// output is closed too, for that report.
int output_error(const descriptor_text_sink& sink, output_file& output, bool whole)
{
    const int write_error = sink.error();
    const bool finished = whole && write_error == 0 ? output.commit() : output.abandon();
    return write_error != 0 ? write_error : finished ? 0 : errno;
}

// Converts the named input (or standard input) into the named output (or
// standard output) and returns the exit status: 0, or 2 after any failure.
// Failures before the conversion end it at once; the source and the sink
// keep those during it.
int convert(const char* input_path, const char* output_path)
{
    const char* input_name = input_path != nullptr ? input_path : "standard input";
    const char* output_name = output_path != nullptr ? output_path : "standard output";

    // A closed standard output is found before the input is opened, as the
    // input file would otherwise be given its descriptor.
    if (output_path == nullptr && standard_output() < 0)
        return fail(output_name, errno);
    const int input = input_path != nullptr ? open_input_file(input_path) : standard_input();
    const std::optional<file_facts> input_file = input >= 0 ? describe_file(input) : std::nullopt;
    if (!input_file)
        return fail(input_name, errno);
    // A directory opens, but reading it fails: a named one is refused before
    // any output is made.
    if (input_path != nullptr && input_file->kind == file_kind::directory)
        return fail(input_name, EISDIR);
    int error = 0;
    std::optional<output_file> output = open_output(output_path, *input_file, error);
    if (!output)
        return error == output_is_the_input ? fail(output_name, "input and output are the same file")
                                            : fail(output_name, error);

    descriptor_byte_source source(input, input_file->kind == file_kind::regular);
    descriptor_text_sink sink(output->descriptor(), output->largest_write());
    const line_end end = lines_end_with_crlf ? line_end::crlf : line_end::lf;
    write_hex_initializer(source, sink, fastest_line_encoder().encode, end, input_block_for(input_file->size));

    int status = 0;
    if (source.error() != 0)
        status = fail(input_name, source.error());
    // The text would hold bytes that the file no longer does, or not all
    // that it now holds.
    else if (changed_since(input, *input_file))
        status = fail(input_name, "file changed while it was read");
    if (input_path != nullptr)
        close_file(input);
    // The output is replaced last of all, and only by the text of a whole input.
    if (const int output_failure = output_error(sink, *output, status == 0); output_failure != 0)
        status = fail(output_name, output_failure);
    return status;
}

}  // namespace

// On Windows the entry that takes the arguments in UTF-16; MinGW starts it
// when linked with -municode.
#ifdef _WIN32
int wmain(int argc, wchar_t* argv[])
#else
int main(int argc, char* argv[])
#endif
{
    const std::vector<std::string> arguments = program_arguments(argc, argv);
    const std::size_t count = arguments.size();
    // Help wins wherever it stands, before any file is touched.
    for (std::size_t i = 1; i < count; ++i) {
        if (is_help_option(arguments[i].c_str()))
            return print_usage(arguments[0], 0);
    }
    if (count > 3)
        return print_usage(arguments[0], 1);
    // An empty argument vector (argc 0) converts standard input to standard output.
    return convert(count > 1 ? arguments[1].c_str() : nullptr, count > 2 ? arguments[2].c_str() : nullptr);
}
