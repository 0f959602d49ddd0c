#ifndef HEXINIT_LINE_ENCODERS_H
#define HEXINIT_LINE_ENCODERS_H

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// How the text's lines end: with a line feed, or with CR LF, as text on
// Windows does. The encoders write either directly, at the same cost.
enum class line_end { lf, crlf };

constexpr std::size_t bytes_per_line = 12;

// What opens every line after the first: the separator after the last
// element of the line before, the line end and a tab.
constexpr std::string_view line_opening(line_end end)
{
    return end == line_end::crlf ? ", \r\n\t" : ", \n\t";
}

// A line's text: its opening, then twelve elements "0xHH" joined by ", ".
constexpr std::size_t line_text_size(line_end end)
{
    return line_opening(end).size() + bytes_per_line * 6 - 2;
}

// A line encoder turns `lines` runs of twelve bytes into text, each run as
// a line of text ", \n\t0xHH, 0xHH, ..., 0xHH" (with "\r\n" for CR LF). It
// reads exactly 12 * lines bytes and writes exactly line_text_size(end) *
// lines characters, and returns the end of what it wrote.
using line_encoder = char* (*)(const unsigned char* bytes, std::size_t lines, line_end end, char* text);

struct named_line_encoder {
    const char* name;
    line_encoder encode;
};

// The encoders this processor can run, fastest first: the plain one, which
// runs everywhere, comes last. Found once, at the first call.
const std::vector<named_line_encoder>& supported_line_encoders();

// The first of them.
const named_line_encoder& fastest_line_encoder();

// Writes the element for `byte` at element index `index`: its separator, the
// line break before every twelfth element, then "0xHH".
char* put_element(char* text, unsigned char byte, std::uint64_t index, line_end end);

#endif
