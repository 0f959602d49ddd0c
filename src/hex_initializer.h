#ifndef HEXINIT_HEX_INITIALIZER_H
#define HEXINIT_HEX_INITIALIZER_H

#include "line_encoders.h"
#include "list_text_format.h"

#include <cstddef>
#include <cstdint>

// The most bytes write_hex_initializer takes from its source at once: the
// most whole lines in 64 KiB (65,520 bytes), so that blocks read in full keep
// every block line-aligned. Its text buffer holds the text of one such block.
constexpr std::size_t largest_input_block = bytes_per_line * (65536 / bytes_per_line);

// The input block for a source of `size` bytes: the whole source in one block
// when it is smaller than the largest, so that a small input needs only small
// buffers. A size of 0 is what a source of unknown size gives (a pipe, or a
// file that reports none, as those under /proc): it gets the largest block.
std::size_t input_block_for(std::uint64_t size);

// The conversion reads its bytes from a byte source and writes its text to a
// text sink: the program's read and write descriptors, without the stream
// library, as setting up a stream (its locale) costs a small run more than
// its conversion.

// Where the bytes come from.
class byte_source {
public:
    virtual ~byte_source() = default;
    // Takes what can be read without waiting, up to `capacity` bytes, into
    // `block` and returns how much: 0 when nothing is ready.
    virtual std::size_t take_ready(char* block, std::size_t capacity) = 0;
    // Waits until a byte can be read or the source ends, then takes what is
    // ready: 0 at the end of the source, or once a read has failed.
    virtual std::size_t wait_and_take(char* block, std::size_t capacity) = 0;
};

// Where the text goes.
class text_sink {
public:
    virtual ~text_sink() = default;
    // False once the sink has failed: nothing more can reach it.
    virtual bool good() const = 0;
    // Takes all of the text, or fails.
    virtual void put(const char* text, std::size_t size) = 0;
};

// Reads `source` to its end and writes its bytes to `sink` as a brace-enclosed
// list of hexadecimal byte literals, twelve to a line, through `encode`,
// with lines that end as `end` says (the text is list_text_format.h's):
//
//   "{\n"
//   "\t0x00, 0x01, ..., 0x0b, \n"
//   "\t0x0c, 0x0d\n"
//   "}\n"
//
// Bytes are taken in blocks of at most `input_block` bytes (at least one
// line, at most largest_input_block). Before each wait for the source, the
// text of every byte taken so far has reached the sink. Reading stops early
// once the sink has failed, since nothing more can reach it; the closing
// brace is written unless it has. Returns how many bytes were converted.
std::uint64_t write_hex_initializer(byte_source& source, text_sink& sink, line_encoder encode, line_end end,
                                    std::size_t input_block);

#endif
