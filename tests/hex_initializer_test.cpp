#include "hex_initializer.h"
#include "text_model.h"
#include "test_streams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

// Test names and messages show an encoder by its name.
void PrintTo(const named_line_encoder& encoder, std::ostream* out)
{
    *out << encoder.name;
}

namespace {

std::string bytes_from(std::initializer_list<int> values)
{
    std::string bytes;
    for (const int value : values)
        bytes.push_back(static_cast<char>(value));
    return bytes;
}

std::string convert_with(line_encoder encode, const std::string& bytes)
{
    std::istringstream source(bytes);
    std::ostringstream sink;
    write_hex_initializer_with(source, sink, encode);
    return sink.str();
}

// A stream buffer that counts how often it is flushed.
struct flush_counter : std::streambuf {
    int flushes = 0;
    int sync() override { return ++flushes, 0; }
};

// `size` bytes of memory that end right where a page the process may not
// touch begins, so that reading or writing one byte past them crashes.
class memory_before_a_guard_page {
public:
    explicit memory_before_a_guard_page(std::size_t size)
    {
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        const std::size_t usable = (size + page - 1) / page * page;
        mapping_size_ = usable + page;
        void* mapping = mmap(nullptr, mapping_size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapping == MAP_FAILED)
            throw std::runtime_error("cannot map memory");
        mapping_ = static_cast<char*>(mapping);
        if (mprotect(mapping_ + usable, page, PROT_NONE) != 0) {
            munmap(mapping_, mapping_size_);
            throw std::runtime_error("cannot protect the guard page");
        }
        data_ = mapping_ + usable - size;
    }
    ~memory_before_a_guard_page() { munmap(mapping_, mapping_size_); }
    memory_before_a_guard_page(const memory_before_a_guard_page&) = delete;
    memory_before_a_guard_page& operator=(const memory_before_a_guard_page&) = delete;

    char* data() const { return data_; }

private:
    char* mapping_ = nullptr;
    std::size_t mapping_size_ = 0;
    char* data_ = nullptr;
};

// Every test runs once with each encoder this processor supports.
class each_encoder : public ::testing::TestWithParam<named_line_encoder> {};

std::string encoder_name(const ::testing::TestParamInfo<named_line_encoder>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(hex_initializer, each_encoder, ::testing::ValuesIn(supported_line_encoders()), encoder_name);

struct exact_case {
    const char* name;
    std::string bytes;
    std::string text;
};

TEST_P(each_encoder, writes_exact_text)
{
    const exact_case cases[] = {
        {"empty", "", "{\n}\n"},
        {"one zero byte", bytes_from({0}), "{\n\t0x00\n}\n"},
        {"one full line", counting_bytes(12),
         "{\n\t0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b\n}\n"},
        {"thirteen bytes", counting_bytes(13),
         "{\n\t0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, \n\t0x0c\n}\n"},
        {"fourteen bytes", counting_bytes(14),
         "{\n\t0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, \n\t0x0c, 0x0d\n}\n"},
        {"two full lines", counting_bytes(24),
         "{\n\t0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, \n"
         "\t0x0c, 0x0d, 0x0e, 0x0f, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17\n}\n"},
        {"lower case, leading zeros, no special bytes", bytes_from({0xff, 0x0a, 0x0d, 0x1a, 0x00, 0xab}),
         "{\n\t0xff, 0x0a, 0x0d, 0x1a, 0x00, 0xab\n}\n"},
    };
    for (const exact_case& c : cases)
        EXPECT_EQ(convert_with(GetParam().encode, c.bytes), c.text) << c.name;
}

TEST_P(each_encoder, writes_every_byte_value)
{
    const std::string bytes = counting_bytes(256);
    const std::string text = convert_with(GetParam().encode, bytes);
    EXPECT_EQ(text, model_text(bytes));
    EXPECT_NE(text.find("\t0xf0, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa, 0xfb, \n"),
              std::string::npos);
}

// An encoder reads only its lines' bytes and writes only their text: both
// end right at a guard page, where a byte too many crashes the test.
TEST_P(each_encoder, stays_within_its_bytes_and_its_text)
{
    std::mt19937_64 random(3);
    for (std::size_t lines = 1; lines <= 17; ++lines) {
        const std::string bytes = random_bytes(lines * bytes_per_line, random);
        const memory_before_a_guard_page input(bytes.size());
        const memory_before_a_guard_page text(lines * line_text_size);
        std::memcpy(input.data(), bytes.data(), bytes.size());
        char* end = GetParam().encode(reinterpret_cast<const unsigned char*>(input.data()), lines, text.data());
        ASSERT_EQ(end - text.data(), static_cast<std::ptrdiff_t>(lines * line_text_size)) << lines << " lines";
        // The lines as they stand in the middle of a list: the model's text
        // without its opening brace and closing line, after a separator.
        const std::string model = model_text(bytes);
        EXPECT_EQ(std::string(text.data(), end), ", " + model.substr(1, model.size() - 4)) << lines << " lines";
    }
}

// Random data through random short reads and random short writes, at sizes
// around every multiple of a line and of the input block, for the
// largest block and for small ones.
TEST_P(each_encoder, matches_model_on_random_data_and_chunking)
{
    std::mt19937_64 random(20261222);
    for (const std::size_t block : {bytes_per_line, 100 * bytes_per_line, largest_input_block}) {
        std::vector<std::size_t> sizes;
        for (std::size_t base = 0; base <= 120; base += 12)
            sizes.insert(sizes.end(), {base, base + 1, base + 11});
        for (const std::size_t multiple : {block / 2, block, 2 * block})
            sizes.insert(sizes.end(), {multiple - 1, multiple, multiple + 1, multiple + 12, multiple + 25});
        for (const std::size_t size : sizes) {
            for (const std::size_t largest_chunk : {1u, 7u, 5000u, 70000u}) {
                const std::string bytes = random_bytes(size, random);
                chunked_source source_buffer(bytes, largest_chunk, static_cast<unsigned>(random()));
                chunked_sink sink_buffer(largest_chunk * 6, static_cast<unsigned>(random()));
                std::istream source(&source_buffer);
                std::ostream sink(&sink_buffer);
                write_hex_initializer_with(source, sink, GetParam().encode, block);
                ASSERT_EQ(sink_buffer.text(), model_text(bytes))
                    << "size " << size << ", chunks up to " << largest_chunk << ", block " << block;
                ASSERT_TRUE(sink.good());
                ASSERT_TRUE(source.eof() && source.fail() && !source.bad());
            }
        }
    }
}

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
// byte read so far, and the stream tied to the source has been flushed.
TEST(hex_initializer, hands_out_text_before_each_wait)
{
    std::mt19937_64 random(7);
    const std::string bytes = random_bytes(10000, random);
    chunked_source source_buffer(bytes, 300, 1);
    std::istream source(&source_buffer);
    std::ostringstream sink;
    flush_counter counter;
    std::ostream tied(&counter);
    source.tie(&tied);
    int waits = 0;
    int waits_without_a_flush = 0;
    int flushes_before_the_last_wait = 0;
    source_buffer.before_wait = [&](std::size_t delivered) {
        const std::string so_far = model_text(bytes.substr(0, delivered));
        ASSERT_EQ(sink.str(), so_far.substr(0, so_far.size() - 3));
        if (counter.flushes == flushes_before_the_last_wait)
            ++waits_without_a_flush;
        flushes_before_the_last_wait = counter.flushes;
        ++waits;
    };
    write_hex_initializer(source, sink);
    EXPECT_GT(waits, 30);
    EXPECT_EQ(waits_without_a_flush, 0) << "of " << waits << " waits";
    EXPECT_EQ(sink.str(), model_text(bytes));
}

// A source with its bytes ready is not flushed per read: at most once, at its end.
TEST(hex_initializer, does_not_flush_the_tie_while_input_is_ready)
{
    flush_counter counter;
    std::ostream tied(&counter);
    std::istringstream source(std::string(1 << 20, 'x'));
    source.tie(&tied);
    std::ostringstream sink;
    write_hex_initializer(source, sink);
    EXPECT_LE(counter.flushes, 1);
    EXPECT_EQ(sink.str().size(), model_text(std::string(1 << 20, 'x')).size());
}

TEST(hex_initializer, leaves_the_sink_in_hexadecimal_with_zero_fill)
{
    std::istringstream source(bytes_from({0xab}));
    std::ostringstream sink;
    write_hex_initializer(source, sink);
    sink << 255 << ' ' << 5;
    EXPECT_EQ(sink.str(), "{\n\t0xab\n}\nff 5");
    EXPECT_EQ(sink.width(), 0);

    std::istringstream empty("");
    std::ostringstream untouched;
    write_hex_initializer(empty, untouched);
    untouched << std::setw(3) << 255;
    EXPECT_EQ(untouched.str(), "{\n}\n255");
}

TEST(hex_initializer, failed_source_gives_an_empty_list)
{
    std::istringstream source("abc");
    source.setstate(std::ios::failbit);
    std::ostringstream sink;
    EXPECT_EQ(&write_hex_initializer(source, sink), &sink);
    EXPECT_EQ(sink.str(), "{\n}\n");

    // A source already at its end gives none either, and is left failed, as
    // a read from it would leave it.
    std::istringstream ended("abc");
    ended.setstate(std::ios::eofbit);
    std::ostringstream empty_list;
    write_hex_initializer(ended, empty_list);
    EXPECT_EQ(empty_list.str(), "{\n}\n");
    EXPECT_TRUE(ended.eof() && ended.fail() && !ended.bad());
}

TEST(hex_initializer, read_error_ends_the_list_and_leaves_the_source_bad)
{
    const std::string bytes = counting_bytes(30);
    chunked_source source_buffer(bytes, 4, 3);
    source_buffer.fail_after = 14;
    std::istream source(&source_buffer);
    std::ostringstream sink;
    write_hex_initializer(source, sink);
    EXPECT_EQ(sink.str(), model_text(bytes.substr(0, 14)));
    EXPECT_TRUE(source.bad());
}

// As with the stream library's own reads, a source that asks for exceptions
// on badbit gets the buffer's exception.
TEST(hex_initializer, read_error_is_thrown_on_when_the_source_asks)
{
    chunked_source source_buffer(counting_bytes(30), 4, 3);
    source_buffer.fail_after = 5;
    std::istream source(&source_buffer);
    source.exceptions(std::ios::badbit);
    std::ostringstream sink;
    EXPECT_THROW(write_hex_initializer(source, sink), std::runtime_error);
    EXPECT_TRUE(source.bad());
}

TEST(hex_initializer, failed_sink_drops_the_text_and_returns)
{
    std::istringstream source("abc");
    std::ostringstream sink;
    sink.setstate(std::ios::badbit);
    write_hex_initializer(source, sink);
    EXPECT_EQ(sink.str(), "");
}

// A sink that fails part-way is left bad, and the reading stops
// rather than format text that can no longer go anywhere.
TEST(hex_initializer, sink_failing_part_way_stops_the_reading)
{
    std::mt19937_64 random(11);
    const std::string bytes = random_bytes(1 << 20, random);
    std::istringstream source(bytes);
    chunked_sink sink_buffer(4096, 5);
    sink_buffer.fail_after = 1000;
    std::ostream sink(&sink_buffer);
    write_hex_initializer(source, sink);
    EXPECT_TRUE(sink.bad());
    EXPECT_EQ(sink_buffer.text(), model_text(bytes).substr(0, 1000));
    EXPECT_LT(source.tellg(), static_cast<std::streamoff>(bytes.size() / 2));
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
        {12ULL * 178956971 + 1, ", 0xab"},
        {1ULL << 32, ", 0xab"},             // 0 in 32 bits: no separator there
        {12ULL * 357913942, ", \n\t0xab"},  // the first line start past 2^32
        {12ULL * 357913942 + 1, ", 0xab"},
    };
    for (const auto& c : cases) {
        char text[8];
        EXPECT_EQ(std::string(text, put_element(text, 0xab, c.index)), c.text) << "index " << c.index;
    }
}

} // namespace
