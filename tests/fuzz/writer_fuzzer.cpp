// Feeds arbitrary bytes through the writer, with read and write chunk sizes
// taken from the input, through each encoder, and stops at any text that
// differs from the plain model of the output.
#include "hex_initializer_internal.h"
#include "../test_streams.h"
#include "../text_model.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <ostream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    // Byte 0 bounds the read chunks, byte 1 the write chunks, byte 2 seeds both.
    const std::size_t largest_read = 1 + data[0] * 4;
    const std::size_t largest_write = 1 + data[1] * 16;
    const unsigned seed = data[2];
    const std::string bytes(reinterpret_cast<const char*>(data + 3), size - 3);
    const std::string expected = model_text(bytes);

    for (const named_line_encoder& encoder : supported_line_encoders()) {
        chunked_source source_buffer(bytes, largest_read, seed);
        chunked_sink sink_buffer(largest_write, seed + 1);
        std::istream source(&source_buffer);
        std::ostream sink(&sink_buffer);
        write_hex_initializer_with(source, sink, encoder.encode);
        if (sink_buffer.text() != expected || !sink.good() || source.bad()) {
            std::fprintf(stderr, "the %s encoder wrote wrong text for %zu bytes\n", encoder.name, bytes.size());
            std::abort();
        }
    }
    return 0;
}
