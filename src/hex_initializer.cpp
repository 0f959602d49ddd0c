#include "hex_initializer.h"

#include "list_text_format.h"

#include <cstring>
#include <memory>
#include <string_view>

namespace {

// Writes the elements for `count` bytes, the first at element index `index`.
char* format_elements(const unsigned char* bytes, std::size_t count, std::uint64_t index, line_encoder encode,
                      line_end end, char* text)
{
    // The first line, and a line that an earlier block left unfinished, go
    // one element at a time; whole lines go to the encoder.
    std::size_t i = 0;
    for (; i < count && (index + i == 0 || (index + i) % bytes_per_line != 0); ++i)
        text = put_element(text, bytes[i], index + i, end);
    const std::size_t lines = (count - i) / bytes_per_line;
    text = encode(bytes + i, lines, end, text);
    for (i += lines * bytes_per_line; i < count; ++i)
        text = put_element(text, bytes[i], index + i, end);
    return text;
}

// Passes the text in [text, end) on to the sink, unless the sink has failed.
void pass_on_text(text_sink& sink, const char* text, const char* end)
{
    if (end > text && sink.good())
        sink.put(text, static_cast<std::size_t>(end - text));
}

}  // namespace

std::size_t input_block_for(std::uint64_t size)
{
    if (size == 0 || size >= largest_input_block)
        return largest_input_block;
    return static_cast<std::size_t>((size + bytes_per_line - 1) / bytes_per_line * bytes_per_line);
}

std::uint64_t write_hex_initializer(byte_source& source, text_sink& sink, line_encoder encode, line_end end,
                                    std::size_t input_block)
{
    // Both blocks are filled before they are read, so they are left uninitialised.
    const std::unique_ptr<char[]> bytes(new char[input_block]);
    const std::unique_ptr<char[]> text(new char[most_text_for(input_block)]);
    char* text_end = text.get();
    *text_end++ = list_opening;

    std::uint64_t index = 0;
    while (sink.good()) {
        std::size_t size = source.take_ready(bytes.get(), input_block);
        if (size == 0) {
            // Nothing can be read without waiting: what was written so far
            // reaches the sink before the wait.
            pass_on_text(sink, text.get(), text_end);
            text_end = text.get();
            size = source.wait_and_take(bytes.get(), input_block);
            if (size == 0)
                break;
        }
        text_end =
            format_elements(reinterpret_cast<const unsigned char*>(bytes.get()), size, index, encode, end, text_end);
        index += size;
        pass_on_text(sink, text.get(), text_end);
        text_end = text.get();
    }

    const std::string_view closing = closing_text(end);
    std::memcpy(text_end, closing.data(), closing.size());
    pass_on_text(sink, text.get(), text_end + closing.size());
    return index;
}
