#ifndef HEXINIT_LIST_TEXT_FORMAT_H
#define HEXINIT_LIST_TEXT_FORMAT_H

// The text of the list, in one place: its opening and closing, how each
// byte is spelt, the separators, how many elements stand on a line and how
// the lines end, and how much text a number of bytes makes. The encoders
// and the conversion build the text from these. Fourteen bytes, with line
// feeds:
//
//   "{\n"
//   "\t0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, \n"
//   "\t0x0c, 0x0d\n"
//   "}\n"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// How the text's lines end: with a line feed, or with CR LF, as text on
// Windows does. The encoders write either directly, at the same cost.
enum class line_end { lf, crlf };

constexpr std::size_t bytes_per_line = 12;

// What opens the list; the first element's line break follows it.
constexpr char list_opening = '{';

// What closes the list: the last line's end, the brace and a line end.
constexpr std::string_view closing_text(line_end end)
{
    return end == line_end::crlf ? "\r\n}\r\n" : "\n}\n";
}

inline constexpr char hex_digits[] = "0123456789abcdef";

// An element is "0xHH", two lower-case digits.
constexpr std::size_t element_size = 4;

// Each byte value's element and the separator ", " after it: what
// put_element copies, and the punctuation of the x86 kernels' layouts.
using element_text = std::array<char, 6>;

constexpr std::array<element_text, 256> make_element_texts()
{
    std::array<element_text, 256> texts{};
    for (std::size_t value = 0; value < 256; ++value)
        texts[value] = {'0', 'x', hex_digits[value >> 4], hex_digits[value & 15], ',', ' '};
    return texts;
}

inline constexpr std::array<element_text, 256> element_texts = make_element_texts();

// What opens every line after the first: the separator after the last
// element of the line before, the line end and a tab.
constexpr std::string_view line_opening(line_end end)
{
    return end == line_end::crlf ? ", \r\n\t" : ", \n\t";
}

// A line's text: its opening, then twelve elements joined by ", ".
constexpr std::size_t line_text_size(line_end end)
{
    return line_opening(end).size() + bytes_per_line * element_size + (bytes_per_line - 1) * 2;
}

// The most text that `bytes` bytes make, opening and closing included: no
// element takes more than itself and a line's opening with CR LF, 9
// characters (", \r\n\t0xHH").
constexpr std::size_t most_text_for(std::size_t bytes)
{
    return 1 + (line_opening(line_end::crlf).size() + element_size) * bytes + closing_text(line_end::crlf).size();
}

// Writes the element for `byte` at element index `index`: its separator, the
// line break before every twelfth element, then "0xHH".
inline char* put_element(char* text, unsigned char byte, std::uint64_t index, line_end end)
{
    // The first element has no separator before its line break.
    const std::string_view before = index % bytes_per_line != 0 ? ", " : line_opening(end).substr(index == 0 ? 2 : 0);
    std::memcpy(text, before.data(), before.size());
    std::memcpy(text + before.size(), element_texts[byte].data(), element_size);
    return text + before.size() + element_size;
}

#endif
