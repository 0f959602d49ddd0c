#ifndef HEXINIT_LINE_ENCODERS_H
#define HEXINIT_LINE_ENCODERS_H

#include <cstddef>
#include <cstdint>
#include <vector>

// A line encoder turns `lines` runs of twelve bytes into text, each run as
// ", \n\t0xHH, 0xHH, ..., 0xHH" (line_text_size characters). It reads exactly
// 12 * lines bytes and writes exactly line_text_size * lines characters, and
// returns the end of what it wrote.
using line_encoder = char* (*)(const unsigned char* bytes, std::size_t lines, char* text);

constexpr std::size_t bytes_per_line = 12;
constexpr std::size_t line_text_size = 4 + bytes_per_line * 6 - 2;

struct named_line_encoder {
    const char* name;
    line_encoder encode;
};

// The encoders this processor can run, fastest first: the plain one, which
// runs everywhere, comes last. Found once, at the first call.
const std::vector<named_line_encoder>& supported_line_encoders();

// The first of them.
line_encoder fastest_line_encoder();

// Writes the element for `byte` at element index `index`: its separator, the
// line break before every twelfth element, then "0xHH".
char* put_element(char* text, unsigned char byte, std::uint64_t index);

#endif
