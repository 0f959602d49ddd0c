#include "line_encoders_x86.h"

#ifdef HEXINIT_HAVE_X86_SIMD

#include "list_text_format.h"
#include "plain_line_encoder.h"

#include <array>
#include <immintrin.h>

namespace {

// A line's text is its opening and then twelve elements with their
// separators, the last without one. At each position stands either one of
// the line's 24 digits (digit 2k is byte k's high nibble, 2k + 1 its low
// one) or fixed punctuation: the opening's, or an element text's.
constexpr int digit_at(std::size_t position, line_end end)
{
    const std::size_t opening = line_opening(end).size();
    if (position < opening || position >= line_text_size(end))
        return -1;
    const std::size_t offset = (position - opening) % 6;
    return offset == 2 || offset == 3 ? static_cast<int>(2 * ((position - opening) / 6) + offset - 2) : -1;
}

constexpr unsigned char punctuation_at(std::size_t position, line_end end)
{
    const std::size_t opening = line_opening(end).size();
    if (position >= line_text_size(end) || digit_at(position, end) >= 0)
        return 0;
    if (position < opening)
        return static_cast<unsigned char>(line_opening(end)[position]);
    return static_cast<unsigned char>(element_texts[0][(position - opening) % 6]);
}

// The kernels build a line's text in pieces as wide as their registers (the
// characters past the line's text are not kept). Each piece is the fixed
// punctuation ORed with digits shuffled out of two registers of digits; each
// kernel says where in them it keeps each digit. Shuffle index 0x80 selects
// a zero byte.
struct digit_place {
    int in_register;  // 0 or 1
    unsigned char index;
};

template <std::size_t width>
struct alignas(width) line_layout {
    static constexpr std::size_t pieces = (line_text_size(line_end::crlf) + width - 1) / width;
    std::array<std::array<unsigned char, width>, pieces> punctuation{};
    std::array<std::array<unsigned char, width>, pieces> from_first{};
    std::array<std::array<unsigned char, width>, pieces> from_second{};
};

template <std::size_t width>
constexpr line_layout<width> make_line_layout(digit_place (*place_of)(int digit), line_end end)
{
    line_layout<width> layout{};
    for (std::size_t position = 0; position < layout.pieces * width; ++position) {
        const int digit = digit_at(position, end);
        const digit_place place = digit >= 0 ? place_of(digit) : digit_place{-1, 0};
        const std::size_t piece = position / width;
        const std::size_t at = position % width;
        layout.punctuation[piece][at] = punctuation_at(position, end);
        layout.from_first[piece][at] = place.in_register == 0 ? place.index : 0x80;
        layout.from_second[piece][at] = place.in_register == 1 ? place.index : 0x80;
    }
    return layout;
}

// With 16-byte registers a line's text is five pieces (80 characters). The
// first register holds the 16 digits of bytes 0-7 in order, the second those
// of bytes 8-11: pieces 0-3 take digits from the first, pieces 3-4 from the
// second, with either line end.
constexpr digit_place in_order(int digit)
{
    return digit < 16 ? digit_place{0, static_cast<unsigned char>(digit)}
                      : digit_place{1, static_cast<unsigned char>(digit - 16)};
}

constexpr bool first_in_pieces_0_to_3_second_in_3_to_4(line_end end)
{
    for (std::size_t position = 0; position < line_text_size(end); ++position) {
        const int digit = digit_at(position, end);
        const std::size_t piece = position / 16;
        if (digit >= 0 && (digit < 16 ? piece > 3 : piece < 3))
            return false;
    }
    return true;
}

static_assert(first_in_pieces_0_to_3_second_in_3_to_4(line_end::lf) &&
              first_in_pieces_0_to_3_second_in_3_to_4(line_end::crlf));

template <line_end end>
constexpr line_layout<16> narrow_layout = make_line_layout<16>(in_order, end);

__attribute__((target("ssse3"))) inline __m128i load(const std::array<unsigned char, 16>& bytes)
{
    return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes.data()));
}

// Encodes the 12 bytes at `bytes` into the line's text at `text`. Reads 16
// bytes and writes 80 characters: callers leave room on both sides.
template <line_end end>
__attribute__((target("ssse3"))) inline void encode_line_ssse3(const unsigned char* bytes, char* text)
{
    const __m128i digits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hex_digits));
    const __m128i nibble = _mm_set1_epi8(0x0f);
    const __m128i value = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i high_nibbles = _mm_and_si128(_mm_srli_epi16(value, 4), nibble);
    const __m128i low_nibbles = _mm_and_si128(value, nibble);
    const __m128i first = _mm_shuffle_epi8(digits, _mm_unpacklo_epi8(high_nibbles, low_nibbles));
    const __m128i second = _mm_shuffle_epi8(digits, _mm_unpackhi_epi8(high_nibbles, low_nibbles));
    const line_layout<16>& layout = narrow_layout<end>;
    for (int piece = 0; piece < 5; ++piece) {
        __m128i chars = load(layout.punctuation[piece]);
        if (piece <= 3)
            chars = _mm_or_si128(chars, _mm_shuffle_epi8(first, load(layout.from_first[piece])));
        if (piece >= 3)
            chars = _mm_or_si128(chars, _mm_shuffle_epi8(second, load(layout.from_second[piece])));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(text + 16 * piece), chars);
    }
}

// With 32-byte registers a line's text is three pieces (96 characters).
// Both 128-bit lanes hold the same 12 bytes, as a lane's shuffles pick only
// within it: the first register holds the digit of each byte's high nibble,
// the second that of its low nibble, at the byte's index.
constexpr digit_place by_nibble(int digit)
{
    return digit_place{digit % 2, static_cast<unsigned char>(digit / 2)};
}

template <line_end end>
constexpr line_layout<32> wide_layout = make_line_layout<32>(by_nibble, end);

__attribute__((target("avx2"))) inline __m256i load(const std::array<unsigned char, 32>& bytes)
{
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(bytes.data()));
}

// Encodes the 12 bytes at `bytes` into the line's text at `text`. Reads 16
// bytes and writes 96 characters: callers leave room on both sides.
template <line_end end>
__attribute__((target("avx2"))) inline void encode_line_avx2(const unsigned char* bytes, char* text)
{
    const __m256i digits = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(hex_digits)));
    const __m256i nibble = _mm256_set1_epi8(0x0f);
    const __m256i value = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
    const __m256i high = _mm256_shuffle_epi8(digits, _mm256_and_si256(_mm256_srli_epi16(value, 4), nibble));
    const __m256i low = _mm256_shuffle_epi8(digits, _mm256_and_si256(value, nibble));
    const line_layout<32>& layout = wide_layout<end>;
    for (int piece = 0; piece < 3; ++piece) {
        const __m256i chars =
            _mm256_or_si256(load(layout.punctuation[piece]),
                            _mm256_or_si256(_mm256_shuffle_epi8(high, load(layout.from_first[piece])),
                                            _mm256_shuffle_epi8(low, load(layout.from_second[piece]))));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(text + 32 * piece), chars);
    }
}

// The wide kernels read past a line's bytes and write past its text, into
// the next line's, which is overwritten in turn: they encode all lines but
// the last, and the last goes through the plain encoder, so that nothing past
// the caller's bytes is read and nothing past its text is written.
template <line_end end>
__attribute__((target("ssse3"))) char* ssse3_lines(const unsigned char* bytes, std::size_t lines, char* text)
{
    for (; lines > 1; --lines, bytes += bytes_per_line, text += line_text_size(end))
        encode_line_ssse3<end>(bytes, text);
    return plain_lines<end>(bytes, lines, text);
}

template <line_end end>
__attribute__((target("avx2"))) char* avx2_lines(const unsigned char* bytes, std::size_t lines, char* text)
{
    for (; lines > 1; --lines, bytes += bytes_per_line, text += line_text_size(end))
        encode_line_avx2<end>(bytes, text);
    return plain_lines<end>(bytes, lines, text);
}

}  // namespace

char* encode_lines_ssse3(const unsigned char* bytes, std::size_t lines, line_end end, char* text)
{
    return by_line_end<ssse3_lines<line_end::lf>, ssse3_lines<line_end::crlf>>(bytes, lines, end, text);
}

char* encode_lines_avx2(const unsigned char* bytes, std::size_t lines, line_end end, char* text)
{
    return by_line_end<avx2_lines<line_end::lf>, avx2_lines<line_end::crlf>>(bytes, lines, end, text);
}

#endif
