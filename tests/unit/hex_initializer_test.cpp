// The conversion around the encoders: the input block it takes, the text
// it hands out before each wait, a failing sink, and the element writer's
// separators and line breaks past 32-bit indexes.
#include "hex_initializer.h"
#include "../support/chunked_ends.h"
#include "../support/line_ends.h"
#include "../support/text_model.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A known input size gives a block of whole lines that holds it all, up to
// the largest block; an unknown one (0) the largest.
TEST(hex_initializer, sizes_the_input_block_to_the_input)
{
    const struct {
        unsigned long long size;
        std::size_t block;
    } cases[] = {
        {0, largest_input_block},
        {1, bytes_per_line},
        {bytes_per_line, bytes_per_line},
        {bytes_per_line + 1, 2 * bytes_per_line},
        {1000, 1008},
        {largest_input_block - 1, largest_input_block},
        {largest_input_block, largest_input_block},
        {largest_input_block + 1, largest_input_block},
        {(1ULL << 32) + 1, largest_input_block},  // 1 if the size were cut to 32 bits
        {1ULL << 40, largest_input_block},
    };
    for (const auto& c : cases)
        EXPECT_EQ(input_block_for(c.size), c.block) << c.size;
}

// Before each wait for more input, the sink already holds the text of every
// byte taken so far.
TEST(hex_initializer, hands_out_text_before_each_wait)
{
    std::mt19937_64 random(7);
    const std::string bytes = random_bytes(10000, random);
    for (const line_end end : {line_end::lf, line_end::crlf}) {
        chunked_source source(bytes, 300, 1);
        string_sink sink;
        int waits = 0;
        source.before_wait = [&](std::size_t taken) {
            const std::string so_far = expected_text(bytes.substr(0, taken), end);
            ASSERT_EQ(sink.text(), so_far.substr(0, so_far.size() - closing_size(end))) << name_of(end);
            ++waits;
        };
        write_hex_initializer(source, sink, fastest_line_encoder().encode, end, largest_input_block);
        EXPECT_GT(waits, 30);
        EXPECT_EQ(sink.text(), expected_text(bytes, end));
    }
}

TEST(hex_initializer, failed_sink_is_given_nothing)
{
    chunked_source source("abc", 3, 1);
    string_sink sink;
    sink.failed = true;
    EXPECT_EQ(write_hex_initializer(source, sink, fastest_line_encoder().encode, line_end::lf, largest_input_block),
              0u);
    EXPECT_EQ(sink.text() + sink.put_after_failure(), "");
}

// A sink that fails part-way is given nothing more, and the reading stops
// rather than format text that can no longer go anywhere.
TEST(hex_initializer, sink_failing_part_way_stops_the_reading)
{
    std::mt19937_64 random(11);
    const std::string bytes = random_bytes(1 << 20, random);
    chunked_source source(bytes, 5000, 5);
    string_sink sink;
    sink.fail_after = 1000;
    write_hex_initializer(source, sink, fastest_line_encoder().encode, line_end::lf, largest_input_block);
    EXPECT_FALSE(sink.good());
    EXPECT_EQ(sink.text(), model_text(bytes).substr(0, 1000));
    EXPECT_EQ(sink.put_after_failure(), "");
    EXPECT_LT(source.taken(), bytes.size() / 2);
}

// Separators and line breaks depend on a 64-bit element index: past 2^31,
// where an int one fails, and past 2^32, where any 32-bit one fails.
TEST(hex_initializer, breaks_lines_past_two_and_four_gigabytes)
{
    const struct {
        unsigned long long index;
        std::string text;
    } cases[] = {
        {12ULL * 178956971, ", \n\t0xab"},  // a line start past 2^31
        {12ULL * 178956971 + 1, ", 0xab"},  // the element after it
        {1ULL << 32, ", 0xab"},             // 0 in 32 bits: no separator there
        {12ULL * 357913942, ", \n\t0xab"},  // the first line start past 2^32
        {12ULL * 357913942 + 1, ", 0xab"},  // the element after it
    };
    for (const auto& c : cases) {
        for (const line_end end : {line_end::lf, line_end::crlf}) {
            char text[9];
            EXPECT_EQ(std::string(text, put_element(text, 0xab, c.index, end)),
                      end == line_end::crlf ? with_crlf(c.text) : c.text)
                << "index " << c.index << ", " << name_of(end);
        }
    }
}

}  // namespace
