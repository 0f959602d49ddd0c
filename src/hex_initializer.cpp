#include "hex_initializer.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <ios>
#include <memory>
#include <streambuf>

namespace {

// Room for the text of an input block: at most 8 characters per element,
// plus the opening brace and the closing text.
constexpr std::size_t text_block_for(std::size_t input_block)
{
    return 1 + 8 * input_block + 3;
}

// Marks the stream bad, as the stream library does when its buffer throws,
// and throws the buffer's exception on if the stream asks for exceptions on
// badbit.
void mark_bad(std::ios& stream, const std::exception_ptr& error)
{
    const bool rethrow = (stream.exceptions() & std::ios::badbit) != 0;
    try {
        stream.setstate(std::ios::badbit);
    } catch (const std::ios::failure&) {
    }
    if (rethrow)
        std::rethrow_exception(error);
}

// Appends to `block` what the source's buffer can give without waiting, up to
// the block's capacity, and returns the new size. A buffer that throws leaves
// the source bad; what was read before stays in the block.
std::size_t take_ready_bytes(std::istream& source, char* block, std::size_t size, std::size_t capacity)
{
    std::streambuf& buffer = *source.rdbuf();
    try {
        while (size < capacity) {
            const std::streamsize ready = buffer.in_avail();
            if (ready <= 0)
                break;
            const auto wanted = static_cast<std::streamsize>(std::min<std::size_t>(ready, capacity - size));
            const std::streamsize got = buffer.sgetn(block + size, wanted);
            size += static_cast<std::size_t>(got);
            if (got < wanted)
                break;
        }
    } catch (...) {
        mark_bad(source, std::current_exception());
    }
    return size;
}

// Waits until the source has a byte or ends, then takes what is ready into an
// empty block. Returns 0 at the end of the source, setting eofbit and failbit
// as a failed read does, or at a read error, setting badbit.
std::size_t wait_for_bytes(std::istream& source, char* block, std::size_t capacity)
{
    using traits = std::istream::traits_type;
    std::streambuf& buffer = *source.rdbuf();
    bool at_end = false;
    std::size_t size = 0;
    try {
        at_end = traits::eq_int_type(buffer.sgetc(), traits::eof());
        // A buffer without a get area may still report nothing ready: take one byte.
        if (!at_end && buffer.in_avail() <= 0)
            size = static_cast<std::size_t>(buffer.sgetn(block, 1));
    } catch (...) {
        mark_bad(source, std::current_exception());
        return 0;
    }
    if (at_end) {
        source.setstate(std::ios::eofbit | std::ios::failbit);
        return 0;
    }
    return take_ready_bytes(source, block, size, capacity);
}

// Passes the text in [text, end) to the sink's buffer in one call, unless the
// sink has failed.
void pass_on_text(std::ostream& sink, const char* text, const char* end)
{
    const std::streamsize size = end - text;
    if (size > 0 && sink.good()) {
        try {
            if (sink.rdbuf()->sputn(text, size) != size)
                sink.setstate(std::ios::badbit);
        } catch (...) {
            mark_bad(sink, std::current_exception());
        }
    }
}

// Writes the elements for `count` bytes, the first at element index `index`.
char* format_elements(const unsigned char* bytes, std::size_t count, std::uint64_t index,
                      line_encoder encode, char* text)
{
    // The first line, and a line that an earlier block left unfinished, go
    // one element at a time; whole lines go to the encoder.
    std::size_t i = 0;
    for (; i < count && (index + i == 0 || (index + i) % bytes_per_line != 0); ++i)
        text = put_element(text, bytes[i], index + i);
    const std::size_t lines = (count - i) / bytes_per_line;
    text = encode(bytes + i, lines, text);
    for (i += lines * bytes_per_line; i < count; ++i)
        text = put_element(text, bytes[i], index + i);
    return text;
}

} // namespace

std::size_t input_block_for(std::uint64_t size)
{
    const std::uint64_t lines = size == 0 ? 1 : (size - 1) / bytes_per_line + 1;
    return lines * bytes_per_line < largest_input_block ? static_cast<std::size_t>(lines * bytes_per_line)
                                                        : largest_input_block;
}

std::ostream& write_hex_initializer_with(std::istream& source, std::ostream& sink, line_encoder encode,
                                         std::size_t input_block)
{
    // Both blocks are filled before they are read, so they are left uninitialised.
    const std::unique_ptr<char[]> bytes(new char[input_block]);
    const std::unique_ptr<char[]> text(new char[text_block_for(input_block)]);
    char* end = text.get();
    *end++ = '{';

    // A source that has already failed gives no element, as a read from it would fail.
    if (!source.good())
        source.setstate(std::ios::failbit);

    std::uint64_t index = 0;
    while (source.good() && sink.good()) {
        std::size_t size = take_ready_bytes(source, bytes.get(), 0, input_block);
        if (size == 0 && source.good()) {
            // Nothing can be read without waiting: what was written so far
            // reaches the sink, and the stream tied to the source is flushed,
            // before the wait.
            pass_on_text(sink, text.get(), end);
            end = text.get();
            if (source.tie() != nullptr)
                source.tie()->flush();
            size = wait_for_bytes(source, bytes.get(), input_block);
        }
        end = format_elements(reinterpret_cast<const unsigned char*>(bytes.get()), size, index, encode, end);
        index += size;
        pass_on_text(sink, text.get(), end);
        end = text.get();
    }

    for (const char c : {'\n', '}', '\n'})
        *end++ = c;
    pass_on_text(sink, text.get(), end);

    // Leave the sink formatted as the elements were: hexadecimal, filled with '0'.
    if (index > 0) {
        sink.setf(std::ios::hex, std::ios::basefield);
        sink.fill('0');
    }
    return sink;
}

std::ostream& write_hex_initializer(std::istream& source, std::ostream& sink)
{
    return write_hex_initializer_with(source, sink, fastest_line_encoder(), largest_input_block);
}
