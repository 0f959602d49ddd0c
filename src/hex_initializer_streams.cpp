// write_hex_initializer over the stream library's streams: the conversion's
// byte source and text sink, made of an input and an output stream.
#include "hex_initializer.h"

#include <algorithm>
#include <exception>
#include <ios>
#include <streambuf>

namespace {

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

// Reads an input stream through its buffer. Once the stream has failed it
// gives nothing more, as a read from it would fail.
class stream_source : public byte_source {
public:
    explicit stream_source(std::istream& source) : source_(source) {}

    std::size_t take_ready(char* block, std::size_t capacity) override
    {
        return source_.good() ? take_ready_bytes(source_, block, 0, capacity) : 0;
    }

    // Flushes the stream tied to the source first. Returns 0 at the end of
    // the source, setting eofbit and failbit as a failed read does, or at a
    // read error, setting badbit.
    std::size_t wait_and_take(char* block, std::size_t capacity) override
    {
        if (!source_.good())
            return 0;
        if (source_.tie() != nullptr)
            source_.tie()->flush();
        using traits = std::istream::traits_type;
        std::streambuf& buffer = *source_.rdbuf();
        bool at_end = false;
        std::size_t size = 0;
        try {
            at_end = traits::eq_int_type(buffer.sgetc(), traits::eof());
            // A buffer without a get area may still report nothing ready: take one byte.
            if (!at_end && buffer.in_avail() <= 0)
                size = static_cast<std::size_t>(buffer.sgetn(block, 1));
        } catch (...) {
            mark_bad(source_, std::current_exception());
            return 0;
        }
        if (at_end) {
            source_.setstate(std::ios::eofbit | std::ios::failbit);
            return 0;
        }
        return take_ready_bytes(source_, block, size, capacity);
    }

private:
    std::istream& source_;
};

// Hands each text to the output stream's buffer in one call.
class stream_sink : public text_sink {
public:
    explicit stream_sink(std::ostream& sink) : sink_(sink) {}

    bool good() const override { return sink_.good(); }

    void put(const char* text, std::size_t size) override
    {
        const auto length = static_cast<std::streamsize>(size);
        try {
            if (sink_.rdbuf()->sputn(text, length) != length)
                sink_.setstate(std::ios::badbit);
        } catch (...) {
            mark_bad(sink_, std::current_exception());
        }
    }

private:
    std::ostream& sink_;
};

} // namespace

std::ostream& write_hex_initializer_with(std::istream& source, std::ostream& sink, line_encoder encode,
                                         std::size_t input_block)
{
    // A source that has already failed gives no element, as a read from it would fail.
    if (!source.good())
        source.setstate(std::ios::failbit);
    stream_source bytes(source);
    stream_sink text(sink);
    // Leave the sink formatted as the elements were: hexadecimal, filled with '0'.
    if (write_hex_initializer(bytes, text, encode, input_block) > 0) {
        sink.setf(std::ios::hex, std::ios::basefield);
        sink.fill('0');
    }
    return sink;
}

std::ostream& write_hex_initializer(std::istream& source, std::ostream& sink)
{
    return write_hex_initializer_with(source, sink, fastest_line_encoder(), largest_input_block);
}
