// Each line encoder this processor runs, with each line end, against the
// plain model: exact texts, every byte value, random data in random chunks
// and blocks, and lines that end right at a guard page.
#include "../support/chunked_ends.h"
#include "../support/line_ends.h"
#include "../support/text_model.h"
#include "hex_initializer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

std::string bytes_from(std::initializer_list<int> values)
{
    std::string bytes;
    for (const int value : values)
        bytes.push_back(static_cast<char>(value));
    return bytes;
}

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

// Every test runs once with each encoder this processor supports and each line end.
struct encoding {
    named_line_encoder encoder;
    line_end end;
};

// Messages show an encoding by its names.
void PrintTo(const encoding& e, std::ostream* out)
{
    *out << e.encoder.name << ", " << name_of(e.end);
}

std::vector<encoding> every_encoding()
{
    std::vector<encoding> encodings;
    for (const named_line_encoder& encoder : supported_line_encoders()) {
        for (const line_end end : {line_end::lf, line_end::crlf})
            encodings.push_back({encoder, end});
    }
    return encodings;
}

class each_encoding : public ::testing::TestWithParam<encoding> {
protected:
    line_end end() const { return GetParam().end; }

    // Converts `bytes` that arrive in chunks of up to `largest_chunk`, taken
    // in blocks of `block` bytes.
    std::string convert(const std::string& bytes, std::size_t largest_chunk = largest_input_block,
                        std::size_t block = largest_input_block) const
    {
        chunked_source source(bytes, largest_chunk, 1);
        string_sink sink;
        EXPECT_EQ(write_hex_initializer(source, sink, GetParam().encoder.encode, end(), block), bytes.size());
        EXPECT_TRUE(sink.good());
        return sink.text();
    }
};

std::string encoding_name(const ::testing::TestParamInfo<encoding>& info)
{
    return std::string(info.param.encoder.name) + "_" + name_of(info.param.end);
}

INSTANTIATE_TEST_SUITE_P(hex_initializer, each_encoding, ::testing::ValuesIn(every_encoding()), encoding_name);

struct exact_case {
    const char* name;
    std::string bytes;
    std::string text;  // with line feeds
};

TEST_P(each_encoding, writes_exact_text)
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
        EXPECT_EQ(convert(c.bytes), end() == line_end::crlf ? with_crlf(c.text) : c.text) << c.name;
}

TEST_P(each_encoding, writes_every_byte_value)
{
    const std::string bytes = counting_bytes(256);
    const std::string text = convert(bytes);
    EXPECT_EQ(text, expected_text(bytes, end()));
    const std::string line = "\t0xf0, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa, 0xfb, \n";
    EXPECT_NE(text.find(end() == line_end::crlf ? with_crlf(line) : line), std::string::npos);
}

// An encoder reads only its lines' bytes and writes only their text: both
// end right at a guard page, where a byte too many crashes the test.
TEST_P(each_encoding, stays_within_its_bytes_and_its_text)
{
    std::mt19937_64 random(3);
    for (std::size_t lines = 1; lines <= 17; ++lines) {
        const std::string bytes = random_bytes(lines * bytes_per_line, random);
        const memory_before_a_guard_page input(bytes.size());
        const memory_before_a_guard_page text(lines * line_text_size(end()));
        std::memcpy(input.data(), bytes.data(), bytes.size());
        char* text_end =
            GetParam().encoder.encode(reinterpret_cast<const unsigned char*>(input.data()), lines, end(), text.data());
        ASSERT_EQ(text_end - text.data(), static_cast<std::ptrdiff_t>(lines * line_text_size(end())))
            << lines << " lines";
        // The lines as they stand in the middle of a list: the model's text
        // without its opening brace and closing line, after a separator.
        const std::string model = expected_text(bytes, end());
        EXPECT_EQ(std::string(text.data(), text_end), ", " + model.substr(1, model.size() - 1 - closing_size(end())))
            << lines << " lines";
    }
}

// Random data in random chunks, at sizes around every multiple of a line and
// of the input block, for the largest block and for small ones.
TEST_P(each_encoding, matches_model_on_random_data_and_chunking)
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
                ASSERT_EQ(convert(bytes, largest_chunk, block), expected_text(bytes, end()))
                    << "size " << size << ", chunks up to " << largest_chunk << ", block " << block;
            }
        }
    }
}

// The program converts with the fastest encoder this processor runs: on
// x86, AVX2 where it has it, else SSSE3; the plain one elsewhere.
TEST(line_encoders, the_fastest_is_the_best_this_processor_runs)
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    const char* best = __builtin_cpu_supports("avx2") ? "avx2" : __builtin_cpu_supports("ssse3") ? "ssse3" : "plain";
#else
    const char* best = "plain";
#endif
    EXPECT_STREQ(fastest_line_encoder().name, best);
}

}  // namespace
