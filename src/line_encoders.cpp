#include "line_encoders.h"

#include <array>
#include <cstring>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define HEXINIT_HAVE_X86_SIMD 1
#include <immintrin.h>
#if __has_include(<sys/platform/x86.h>)
#define HEXINIT_HAVE_GLIBC_CPU_FEATURES 1
#ifdef __clang__
// The C library's header has its functions return _Bool, which clang does
// not take in C++.
#define _Bool bool
#include <sys/platform/x86.h>
#undef _Bool
#else
#include <sys/platform/x86.h>
#endif
#endif
#endif

namespace {

constexpr char hex_digits[] = "0123456789abcdef";

// The two lower-case hexadecimal digits of every byte value, in order.
constexpr std::array<char, 512> make_hex_pairs()
{
    std::array<char, 512> pairs{};
    for (std::size_t value = 0; value < 256; ++value) {
        pairs[2 * value] = hex_digits[value >> 4];
        pairs[2 * value + 1] = hex_digits[value & 15];
    }
    return pairs;
}

constexpr std::array<char, 512> hex_pairs = make_hex_pairs();

char* encode_lines_plain(const unsigned char* bytes, std::size_t lines, char* text)
{
    // Any non-zero index with the right remainder gives the mid-stream separators.
    for (std::size_t i = 0; i < lines * bytes_per_line; ++i)
        text = put_element(text, bytes[i], bytes_per_line + i);
    return text;
}

#ifdef HEXINIT_HAVE_X86_SIMD

// A line's text is ", \n\t" and then twelve "0xHH, ", the last without
// ", ". At each position stands either one of the line's 24 digits (digit 2k
// is byte k's high nibble, 2k + 1 its low one) or fixed punctuation.
constexpr int digit_at(std::size_t position)
{
    if (position < 4 || position >= line_text_size)
        return -1;
    const std::size_t offset = (position - 4) % 6;
    return offset == 2 || offset == 3 ? static_cast<int>(2 * ((position - 4) / 6) + offset - 2) : -1;
}

constexpr unsigned char punctuation_at(std::size_t position)
{
    if (position >= line_text_size || digit_at(position) >= 0)
        return 0;
    if (position < 4)
        return static_cast<unsigned char>(", \n\t"[position]);
    const std::size_t offset = (position - 4) % 6;
    return static_cast<unsigned char>("0x, "[offset < 2 ? offset : offset - 2]);
}

// The text of one line is built in five 16-byte pieces (80 bytes, of which the
// first line_text_size are kept). Each piece is the fixed punctuation ORed with
// digits shuffled out of two registers: `low` holds the 16 digits of bytes 0-7,
// `high` those of bytes 8-11. Shuffle index 0x80 selects a zero byte.
struct line_layout {
    std::array<std::array<unsigned char, 16>, 5> punctuation{};
    std::array<std::array<unsigned char, 16>, 5> from_low{};
    std::array<std::array<unsigned char, 16>, 5> from_high{};
};

constexpr line_layout make_line_layout()
{
    line_layout layout{};
    for (std::size_t position = 0; position < 80; ++position) {
        const int digit = digit_at(position);
        layout.punctuation[position / 16][position % 16] = punctuation_at(position);
        layout.from_low[position / 16][position % 16] =
            digit >= 0 && digit < 16 ? static_cast<unsigned char>(digit) : 0x80;
        layout.from_high[position / 16][position % 16] =
            digit >= 16 ? static_cast<unsigned char>(digit - 16) : 0x80;
    }
    return layout;
}

alignas(16) constexpr line_layout layout = make_line_layout();

__attribute__((target("ssse3"))) inline __m128i load(const std::array<unsigned char, 16>& bytes)
{
    return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes.data()));
}

// Encodes the 12 bytes at `bytes` into the line's text at `text`. Reads 16
// bytes and writes 80 characters: callers leave room on both sides.
__attribute__((target("ssse3"))) inline void encode_line_ssse3(const unsigned char* bytes, char* text)
{
    const __m128i digits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hex_digits));
    const __m128i nibble = _mm_set1_epi8(0x0f);
    const __m128i value = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i high_nibbles = _mm_and_si128(_mm_srli_epi16(value, 4), nibble);
    const __m128i low_nibbles = _mm_and_si128(value, nibble);
    const __m128i low = _mm_shuffle_epi8(digits, _mm_unpacklo_epi8(high_nibbles, low_nibbles));
    const __m128i high = _mm_shuffle_epi8(digits, _mm_unpackhi_epi8(high_nibbles, low_nibbles));
    for (int piece = 0; piece < 5; ++piece) {
        __m128i chars = load(layout.punctuation[piece]);
        if (piece <= 3)
            chars = _mm_or_si128(chars, _mm_shuffle_epi8(low, load(layout.from_low[piece])));
        if (piece >= 3)
            chars = _mm_or_si128(chars, _mm_shuffle_epi8(high, load(layout.from_high[piece])));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(text + 16 * piece), chars);
    }
}

// The wide kernels read past a line's bytes and write past its text, into
// the next line's, which is overwritten in turn: they encode all lines but
// the last, and the last goes through the plain encoder, so that nothing past
// the caller's bytes is read and nothing past its text is written.
__attribute__((target("ssse3"))) char* encode_lines_ssse3(const unsigned char* bytes, std::size_t lines,
                                                          char* text)
{
    for (; lines > 1; --lines, bytes += bytes_per_line, text += line_text_size)
        encode_line_ssse3(bytes, text);
    return encode_lines_plain(bytes, lines, text);
}

// With 32-byte registers a line's text is three pieces (96 characters).
// Both 128-bit lanes hold the same 12 bytes, so each lane's shuffles can pick
// any of them: the digits of byte k are taken from the hexadecimal digit of
// its high nibble and of its low nibble, at index k (0x80 selects zero).
struct wide_line_layout {
    std::array<std::array<unsigned char, 32>, 3> punctuation{};
    std::array<std::array<unsigned char, 32>, 3> high_digit_of{};
    std::array<std::array<unsigned char, 32>, 3> low_digit_of{};
};

constexpr wide_line_layout make_wide_line_layout()
{
    wide_line_layout wide{};
    for (std::size_t position = 0; position < 96; ++position) {
        const int digit = digit_at(position);
        const auto byte = static_cast<unsigned char>(digit / 2);
        wide.punctuation[position / 32][position % 32] = punctuation_at(position);
        wide.high_digit_of[position / 32][position % 32] = digit >= 0 && digit % 2 == 0 ? byte : 0x80;
        wide.low_digit_of[position / 32][position % 32] = digit >= 0 && digit % 2 == 1 ? byte : 0x80;
    }
    return wide;
}

alignas(32) constexpr wide_line_layout wide_layout = make_wide_line_layout();

__attribute__((target("avx2"))) inline __m256i load(const std::array<unsigned char, 32>& bytes)
{
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(bytes.data()));
}

// Encodes the 12 bytes at `bytes` into the line's text at `text`. Reads 16
// bytes and writes 96 characters: callers leave room on both sides.
__attribute__((target("avx2"))) inline void encode_line_avx2(const unsigned char* bytes, char* text)
{
    const __m256i digits = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(hex_digits)));
    const __m256i nibble = _mm256_set1_epi8(0x0f);
    const __m256i value = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
    const __m256i high = _mm256_shuffle_epi8(digits, _mm256_and_si256(_mm256_srli_epi16(value, 4), nibble));
    const __m256i low = _mm256_shuffle_epi8(digits, _mm256_and_si256(value, nibble));
    for (int piece = 0; piece < 3; ++piece) {
        const __m256i chars = _mm256_or_si256(
            load(wide_layout.punctuation[piece]),
            _mm256_or_si256(_mm256_shuffle_epi8(high, load(wide_layout.high_digit_of[piece])),
                            _mm256_shuffle_epi8(low, load(wide_layout.low_digit_of[piece]))));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(text + 32 * piece), chars);
    }
}

__attribute__((target("avx2"))) char* encode_lines_avx2(const unsigned char* bytes, std::size_t lines, char* text)
{
    for (; lines > 1; --lines, bytes += bytes_per_line, text += line_text_size)
        encode_line_avx2(bytes, text);
    return encode_lines_plain(bytes, lines, text);
}

// The C library has already asked the processor (and the system, which must
// save the wide registers) at start-up; asking again costs cpuid
// instructions, which are slow in a virtual machine.
#ifdef HEXINIT_HAVE_GLIBC_CPU_FEATURES
bool processor_has_ssse3()
{
    return CPU_FEATURE_ACTIVE(SSSE3);
}

bool processor_has_avx2()
{
    return CPU_FEATURE_ACTIVE(AVX2);
}
#else
bool processor_has_ssse3()
{
    return __builtin_cpu_supports("ssse3");
}

bool processor_has_avx2()
{
    return __builtin_cpu_supports("avx2");
}
#endif

#endif

} // namespace

char* put_element(char* text, unsigned char byte, std::uint64_t index)
{
    if (index != 0) {
        *text++ = ',';
        *text++ = ' ';
    }
    if (index % bytes_per_line == 0) {
        *text++ = '\n';
        *text++ = '\t';
    }
    *text++ = '0';
    *text++ = 'x';
    std::memcpy(text, &hex_pairs[2 * byte], 2);
    return text + 2;
}

std::vector<named_line_encoder> supported_line_encoders()
{
    std::vector<named_line_encoder> encoders{{"plain", encode_lines_plain}};
#ifdef HEXINIT_HAVE_X86_SIMD
    if (processor_has_ssse3())
        encoders.push_back({"ssse3", encode_lines_ssse3});
    if (processor_has_avx2())
        encoders.push_back({"avx2", encode_lines_avx2});
#endif
    return encoders;
}

line_encoder fastest_line_encoder()
{
    static const line_encoder fastest = supported_line_encoders().back().encode;
    return fastest;
}
