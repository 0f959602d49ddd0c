#ifndef HEXINIT_LINE_ENCODERS_H
#define HEXINIT_LINE_ENCODERS_H

#include "list_text_format.h"

#include <cstddef>
#include <vector>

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

#endif
