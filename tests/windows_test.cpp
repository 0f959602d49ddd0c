// The Windows build, run under Wine: text-mode output with CR LF line ends,
// raw bytes from standard input, the command line, exit statuses and
// messages.
#include "fresh_folder.h"
#include "process.h"
#include "same_text.h"
#include "text_model.h"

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
    EXPECT_EQ(text, with_crlf(model_text(sent)));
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
    EXPECT_EQ(to_output.output, with_crlf(model_text(bytes)));

    write_file("out.txt", std::string(3000, 'z'));
    const run_result to_file = run({"in.bin", "out.txt"});
    EXPECT_EQ(to_file.status, 0);
    EXPECT_EQ(to_file.output, "");
    EXPECT_EQ(read_file("out.txt"), with_crlf(model_text(bytes)));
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

TEST_F(windows_build, failures_are_reported_with_status_2)
{
    write_file("in.bin", "abc");
    write_file("keep.txt", "keep");
    const struct {
        std::vector<std::string> arguments;
        std::string errors;
    } cases[] = {
        {{"missing.bin", "keep.txt"}, "hexinit: missing.bin: No such file or directory\r\n"},
        {{"in.bin", "no/such/folder/out.txt"}, "hexinit: no/such/folder/out.txt: No such file or directory\r\n"},
        {{"keep.txt", "keep.txt"}, "hexinit: keep.txt: input and output are the same file\r\n"},
        {{"keep.txt", ".\\keep.txt"}, "hexinit: .\\keep.txt: input and output are the same file\r\n"},
    };
    for (const auto& c : cases) {
        const run_result result = run(c.arguments);
        EXPECT_EQ(result.status, 2) << c.arguments[0];
        EXPECT_EQ(result.output, "") << c.arguments[0];
        EXPECT_EQ(result.errors, c.errors) << c.arguments[0];
    }
    EXPECT_EQ(read_file("keep.txt"), "keep");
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

} // namespace
