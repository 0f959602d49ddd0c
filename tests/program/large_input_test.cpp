// An input past 4 GiB, as a sparse file that takes no room on disk, keeps
// breaking lines every twelve elements: the text has the length the format
// gives and ends exactly as it should.
#include "../support/process.h"
#include "../support/text_model.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::uint64_t text_size(std::uint64_t bytes)
{
    if (bytes == 0)
        return 4;
    return 1 + 4 * bytes + 2 * (bytes - 1) + 2 * ((bytes + 11) / 12) + 3;
}

TEST(large_input, converts_past_four_gibibytes)
{
    const std::string tail = "hello";
    // Past 4 GiB by more than a few input blocks, so that whole
    // blocks start beyond every 32-bit limit.
    const std::uint64_t size = (std::uint64_t{1} << 32) + (1 << 20) + tail.size();
    const temporary_file input("a sparse input");
    const int fd = open(input.path().c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, static_cast<off_t>(size)), 0);
    ASSERT_EQ(pwrite(fd, tail.data(), tail.size(), static_cast<off_t>(size - tail.size())),
              static_cast<ssize_t>(tail.size()));
    close(fd);

    // The program's text goes to a pipe, but its first gigabytes are
    // counted and dropped on their way, by the fault library: a pipe would
    // take half a minute to carry them all. The last megabyte is read.
    const std::uint64_t expected_total = text_size(size);
    const std::uint64_t dropped = expected_total - (1 << 20);
    run_options options;
    options.arguments = {"hexinit", input.path()};
    options.environment = {"LD_PRELOAD=" FAULT_INJECTION_LIBRARY,
                           "HEXINIT_DISCARD_OUTPUT_BEFORE=" + std::to_string(dropped),
                           "ASAN_OPTIONS=verify_asan_link_order=0:halt_on_error=1:abort_on_error=1"};
    running_program running(PRELOADABLE_EXECUTABLE, options);
    running.close_input();
    std::uint64_t total = dropped;
    std::string last;
    std::string buffer(1 << 16, '\0');
    for (;;) {
        const ssize_t got = read(running.output(), buffer.data(), buffer.size());
        if (got <= 0)
            break;
        total += static_cast<std::uint64_t>(got);
        last.append(buffer.data(), static_cast<std::size_t>(got));
    }
    running.close_output();
    const run_result result = running.wait();

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(total, expected_total);
    // The text ends with the line before the last, all zeros, and the last
    // line, ending with the tail.
    const std::uint64_t from = ((size - 1) / 12 - 1) * 12;
    const std::string expected = ", " + model_text(std::string(size - from - tail.size(), '\0') + tail).substr(1);
    ASSERT_GE(last.size(), expected.size());
    EXPECT_EQ(last.substr(last.size() - expected.size()), expected);
}

}  // namespace
