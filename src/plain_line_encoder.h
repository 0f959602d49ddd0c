#ifndef HEXINIT_PLAIN_LINE_ENCODER_H
#define HEXINIT_PLAIN_LINE_ENCODER_H

// The text of each byte's element as the encoders copy it, and the plain
// line encoder, which every processor runs and the x86 kernels finish each
// call with. Each encoder is a template for each line end.

#include "line_encoders.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

inline constexpr char hex_digits[] = "0123456789abcdef";

// Each byte value's element "0xHH" and the separator ", " after it, padded
// to eight characters, so that an element is written with one eight-byte copy.
using element_text = std::array<char, 8>;

constexpr std::array<element_text, 256> make_element_texts()
{
    std::array<element_text, 256> texts{};
    for (std::size_t value = 0; value < 256; ++value)
        texts[value] = {'0', 'x', hex_digits[value >> 4], hex_digits[value & 15], ',', ' ', 0, 0};
    return texts;
}

inline constexpr std::array<element_text, 256> element_texts = make_element_texts();

// The opening of a line, padded to eight characters for one eight-byte copy.
constexpr std::array<char, 8> padded_opening(line_end end)
{
    std::array<char, 8> padded{};
    for (std::size_t i = 0; i < line_opening(end).size(); ++i)
        padded[i] = line_opening(end)[i];
    return padded;
}

// Whether a word's lowest byte comes first in memory (x86, and ARM as Linux
// and Windows run it; not s390x). Compilers fold this to a constant.
inline bool lowest_byte_first()
{
    const std::uint16_t one = 1;
    unsigned char first = 0;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

// The byte at `offset` in memory of those loaded as `word`.
template <typename word_type>
inline unsigned byte_at(word_type word, std::size_t offset)
{
    const std::size_t from_lowest = lowest_byte_first() ? offset : sizeof(word) - 1 - offset;
    return static_cast<unsigned>(word >> (8 * from_lowest)) & 0xff;
}

// The plain encoder, what every compiler and processor runs, is bound by its
// memory operations: a line's bytes are loaded as two words, and its text
// written in eight-byte copies, each of which overlaps the next, from the
// table above. A line is its opening (copied with padding that the first
// element overwrites), eleven elements with their separators and the last
// element's four characters alone, so that nothing past the line's text is
// written.
template <line_end end>
inline char* plain_lines(const unsigned char* bytes, std::size_t lines, char* text)
{
    static_assert(bytes_per_line == 8 + 4, "a line's bytes are loaded as an eight- and a four-byte word");
    static constexpr std::array<char, 8> opening = padded_opening(end);
    for (; lines > 0; --lines, bytes += bytes_per_line) {
        std::uint64_t first_eight;
        std::uint32_t last_four;
        std::memcpy(&first_eight, bytes, 8);
        std::memcpy(&last_four, bytes + 8, 4);
        std::memcpy(text, opening.data(), 8);
        text += line_opening(end).size();
        for (std::size_t i = 0; i < 8; ++i, text += 6)
            std::memcpy(text, element_texts[byte_at(first_eight, i)].data(), 8);
        for (std::size_t i = 0; i < 3; ++i, text += 6)
            std::memcpy(text, element_texts[byte_at(last_four, i)].data(), 8);
        std::memcpy(text, element_texts[byte_at(last_four, 3)].data(), 4);
        text += 4;
    }
    return text;
}

// Each encoder is built once for each line end, which fixes its layout at
// compile time; the line end a caller gives picks one of the two.
using encoder_for_one_end = char* (*)(const unsigned char* bytes, std::size_t lines, char* text);

template <encoder_for_one_end for_lf, encoder_for_one_end for_crlf>
inline char* by_line_end(const unsigned char* bytes, std::size_t lines, line_end end, char* text)
{
    return end == line_end::crlf ? for_crlf(bytes, lines, text) : for_lf(bytes, lines, text);
}

inline char* encode_lines_plain(const unsigned char* bytes, std::size_t lines, line_end end, char* text)
{
    return by_line_end<plain_lines<line_end::lf>, plain_lines<line_end::crlf>>(bytes, lines, end, text);
}

#endif
