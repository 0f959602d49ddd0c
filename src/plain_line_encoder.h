#ifndef HEXINIT_PLAIN_LINE_ENCODER_H
#define HEXINIT_PLAIN_LINE_ENCODER_H

// The plain line encoder, which every processor runs and the x86 kernels
// finish each call with. Each encoder is a template for each line end.

#include "line_encoders.h"
#include "list_text_format.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The opening of a line, padded to eight characters for one eight-byte copy.
constexpr std::array<char, 8> padded_opening(line_end end)
{
    std::array<char, 8> padded{};
    for (std::size_t i = 0; i < line_opening(end).size(); ++i)
        padded[i] = line_opening(end)[i];
    return padded;
}

// The plain encoder builds a line's text in eight-character words. After a
// line's opening, its elements repeat every three words, four elements in
// 24 characters:
//
//   "0xAA, 0x" "BB, 0xCC" ", 0xDD, "
//
// Each word is taken from a table of its text for each byte value (the
// middle word from two tables, ORed: one with the punctuation, one with
// only the third element's digits). A word's characters are moved to and
// from an integer by copying, and ORed byte by byte, so the same code is
// right whichever byte of an integer comes first in memory.
using text_word = std::array<char, 8>;
using word_table = std::array<text_word, 256>;

// The words of `pattern` with each byte value's digits at `at` and `at + 1`.
constexpr word_table make_word_table(text_word pattern, std::size_t at)
{
    word_table table{};
    for (std::size_t value = 0; value < 256; ++value) {
        table[value] = pattern;
        table[value][at] = hex_digits[value >> 4];
        table[value][at + 1] = hex_digits[value & 15];
    }
    return table;
}

inline constexpr word_table first_words = make_word_table({'0', 'x', 0, 0, ',', ' ', '0', 'x'}, 2);
inline constexpr word_table second_words = make_word_table({0, 0, ',', ' ', '0', 'x', 0, 0}, 0);
inline constexpr word_table third_digits = make_word_table({}, 6);
inline constexpr word_table fourth_words = make_word_table({',', ' ', '0', 'x', 0, 0, ',', ' '}, 4);

inline std::uint64_t as_integer(const text_word& chars)
{
    std::uint64_t word;
    std::memcpy(&word, chars.data(), 8);
    return word;
}

// The middle word of a run, "BB, 0xCC".
inline std::uint64_t middle_word(unsigned second, unsigned third)
{
    return as_integer(second_words[second]) | as_integer(third_digits[third]);
}

inline void put_word(char* text, std::uint64_t word)
{
    std::memcpy(text, &word, 8);
}

// Two words stored together: GCC makes this one 16-byte store on x86-64,
// whose SSE2 registers are always there, which halves the stores; other
// compilers may store the two words one by one, with the same text.
struct word_pair {
    std::uint64_t first;
    std::uint64_t second;
};

inline void put_words(char* text, std::uint64_t first, std::uint64_t second)
{
    const word_pair pair = {first, second};
    std::memcpy(text, &pair, sizeof pair);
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
// memory operations: a line's bytes are loaded as two words, and its text is
// the opening (padded, the padding overwritten by the first word), the
// words of elements 0-9 stored in pairs (64 characters), and a last word
// "KK, 0xLL" that ends at the line's end and overlaps the word before by two
// characters, so that nothing past the line's text is written.
template <line_end end>
inline char* plain_lines(const unsigned char* bytes, std::size_t lines, char* text)
{
    static_assert(bytes_per_line == 8 + 4, "a line's bytes are loaded as an eight- and a four-byte word");
    static constexpr text_word opening = padded_opening(end);
    for (; lines > 0; --lines, bytes += bytes_per_line) {
        std::uint64_t first_eight;
        std::uint32_t last_four;
        std::memcpy(&first_eight, bytes, 8);
        std::memcpy(&last_four, bytes + 8, 4);
        put_word(text, as_integer(opening));
        text += line_opening(end).size();
        put_words(text, as_integer(first_words[byte_at(first_eight, 0)]),
                  middle_word(byte_at(first_eight, 1), byte_at(first_eight, 2)));
        put_words(text + 16, as_integer(fourth_words[byte_at(first_eight, 3)]),
                  as_integer(first_words[byte_at(first_eight, 4)]));
        put_words(text + 32, middle_word(byte_at(first_eight, 5), byte_at(first_eight, 6)),
                  as_integer(fourth_words[byte_at(first_eight, 7)]));
        put_words(text + 48, as_integer(first_words[byte_at(last_four, 0)]),
                  middle_word(byte_at(last_four, 1), byte_at(last_four, 2)));
        put_word(text + 62, middle_word(byte_at(last_four, 2), byte_at(last_four, 3)));
        text += 70;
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
