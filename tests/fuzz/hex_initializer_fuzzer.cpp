// Feeds arbitrary bytes through write_hex_initializer, with read and write chunk sizes
// and the input block size taken from the input, through each encoder, and
// stops at any text that differs from the plain model of the output; the
// text with CR LF line ends, put in piece by piece, is checked as well.
#include "crlf.h"
#include "hex_initializer.h"
#include "../test_streams.h"
#include "../text_model.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what, const char* encoder, std::size_t size)
{
    std::fprintf(stderr, "the %s encoder gave wrong %s for %zu bytes\n", encoder, what, size);
    std::abort();
}

// The text with CR LF line ends, expanded in pieces of up to `largest_piece` characters.
std::string expanded_in_pieces(const std::string& text, std::size_t largest_piece, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<char> out(2 * text.size());
    char* end = out.data();
    for (std::size_t done = 0; done < text.size();) {
        const std::size_t piece = std::min(text.size() - done, 1 + random() % largest_piece);
        end = expand_line_feeds(text.data() + done, piece, end);
        done += piece;
    }
    return std::string(out.data(), end);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    // Byte 0 bounds the read chunks, byte 1 the write chunks, byte 2 seeds
    // both, byte 3 picks the input block (in whole lines).
    const std::size_t largest_read = 1 + data[0] * 4;
    const std::size_t largest_write = 1 + data[1] * 16;
    const unsigned seed = data[2];
    const std::size_t block = data[3] == 0 ? largest_input_block : bytes_per_line * data[3];
    const std::string bytes(reinterpret_cast<const char*>(data + 4), size - 4);
    const std::string expected = model_text(bytes);

    for (const named_line_encoder& encoder : supported_line_encoders()) {
        chunked_source source_buffer(bytes, largest_read, seed);
        chunked_sink sink_buffer(largest_write, seed + 1);
        std::istream source(&source_buffer);
        std::ostream sink(&sink_buffer);
        write_hex_initializer_with(source, sink, encoder.encode, block);
        if (sink_buffer.text() != expected || !sink.good() || source.bad())
            fail("text", encoder.name, bytes.size());
        if (expanded_in_pieces(sink_buffer.text(), largest_write, seed) != with_crlf(expected))
            fail("CR LF text", encoder.name, bytes.size());
    }
    return 0;
}
