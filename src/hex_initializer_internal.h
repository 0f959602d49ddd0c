#ifndef HEXINIT_HEX_INITIALIZER_INTERNAL_H
#define HEXINIT_HEX_INITIALIZER_INTERNAL_H

#include "line_encoders.h"

#include <istream>
#include <ostream>

#include <cstddef>
#include <cstdint>

// The most bytes the writer takes from its source at once: the most whole
// lines in 64 KiB (65,520 bytes), so that blocks read in full keep every
// block line-aligned. Its text buffer holds the text of one such block.
constexpr std::size_t largest_input_block = bytes_per_line * (65536 / bytes_per_line);

// The input block for a source of `size` bytes: the whole source in one block
// when it is smaller than the largest, so that a small input needs only small
// buffers.
std::size_t input_block_for(std::uint64_t size);

// write_hex_initializer with a chosen line encoder and input block size (at
// least one line, at most largest_input_block), so that each encoder can be
// tested and measured through the whole writer, and a caller that knows the
// size of its input can size the buffers to it.
std::ostream& write_hex_initializer_with(std::istream& source, std::ostream& sink, line_encoder encode,
                                         std::size_t input_block = largest_input_block);

#endif
