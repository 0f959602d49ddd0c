// An input past 4 GiB, as a sparse file that takes no room on disk, keeps
// breaking lines every twelve elements: the text has the length the format
// gives and ends exactly as it should.
#include "process.h"
#include "text_model.h"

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

    run_options options;
    options.arguments = {"hexinit", input.path()};
    running_program running(HEXINIT_EXECUTABLE, options);
    running.close_input();
    fcntl(running.output(), F_SETPIPE_SZ, 1 << 20);
    // Most of the text goes to the null device by splice, which copies
    // nothing; the last few kilobytes are read and kept.
    const std::uint64_t expected_total = text_size(size);
    const int null_device = open("/dev/null", O_WRONLY | O_CLOEXEC);
    std::uint64_t total = 0;
    while (total + (1 << 20) + 4096 < expected_total) {
        const ssize_t moved = splice(running.output(), nullptr, null_device, nullptr, 1 << 20, SPLICE_F_MOVE);
        if (moved <= 0)
            break;
        total += static_cast<std::uint64_t>(moved);
    }
    close(null_device);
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
    const std::string expected =
        ", " + model_text(std::string(size - from - tail.size(), '\0') + tail).substr(1);
    ASSERT_GE(last.size(), expected.size());
    EXPECT_EQ(last.substr(last.size() - expected.size()), expected);
}

} // namespace
