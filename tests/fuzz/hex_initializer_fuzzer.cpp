// Feeds arbitrary bytes through write_hex_initializer, with the read chunk
// sizes and the input block size taken from the input, through each encoder
// with each line end, and stops at any text that differs from the plain
// model of the output.
#include "hex_initializer.h"
#include "../support/chunked_ends.h"
#include "../support/text_model.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* encoder, line_end end, std::size_t size)
{
    std::fprintf(stderr, "the %s encoder gave wrong text with %s line ends for %zu bytes\n", encoder,
                 end == line_end::crlf ? "CR LF" : "LF", size);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    // Byte 0 bounds the read chunks, byte 1 seeds their sizes, byte 2 picks
    // the input block (in whole lines).
    const std::size_t largest_read = 1 + data[0] * 4;
    const unsigned seed = data[1];
    const std::size_t block = data[2] == 0 ? largest_input_block : bytes_per_line * data[2];
    const std::string bytes(reinterpret_cast<const char*>(data + 3), size - 3);
    const std::string expected = model_text(bytes);

    for (const named_line_encoder& encoder : supported_line_encoders()) {
        for (const line_end end : {line_end::lf, line_end::crlf}) {
            chunked_source source(bytes, largest_read, seed);
            string_sink sink;
            const std::uint64_t converted = write_hex_initializer(source, sink, encoder.encode, end, block);
            if (sink.text() != (end == line_end::crlf ? with_crlf(expected) : expected) || converted != bytes.size())
                fail(encoder.name, end, bytes.size());
        }
    }
    return 0;
}
