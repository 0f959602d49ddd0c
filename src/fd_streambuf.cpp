#include "fd_streambuf.h"

#include "file_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Returns what a read gives, or 0 (the end of the input) once a read has
// failed: the error sticks, and no more is read.
long fd_input_buffer::read_unless_failed(char* bytes, std::size_t size)
{
    const long got = error_ == 0 ? read_some(fd_, bytes, size) : 0;
    if (got < 0) {
        error_ = errno;
        return 0;
    }
    return got;
}

fd_input_buffer::int_type fd_input_buffer::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    const long got = read_unless_failed(buffer_, sizeof buffer_);
    if (got == 0)
        return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + got);
    return traits_type::to_int_type(*gptr());
}

std::streamsize fd_input_buffer::xsgetn(char* bytes, std::streamsize size)
{
    // What the buffer holds first; then the rest is read straight into the
    // caller's memory, saving a copy of every byte.
    const std::streamsize buffered = std::min<std::streamsize>(size, egptr() - gptr());
    traits_type::copy(bytes, gptr(), static_cast<std::size_t>(buffered));
    gbump(static_cast<int>(buffered));
    std::streamsize got = buffered;
    while (got < size) {
        const long more = read_unless_failed(bytes + got, static_cast<std::size_t>(size - got));
        if (more == 0)
            break;
        got += more;
    }
    return got;
}

std::streamsize fd_input_buffer::showmanyc()
{
    return bytes_ready(fd_);
}

fd_output_buffer::int_type fd_output_buffer::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
}

char* expand_line_feeds(const char* text, std::size_t size, char* out)
{
    const char* const end = text + size;
#ifdef __SSE2__
    // Sixteen characters at a time, without calls into the C library (whose
    // memchr is a byte loop on some systems). Each store copies all sixteen,
    // but only those before the first line feed are kept: the next store
    // overwrites the rest. Stores stay within twice the text's size.
    const __m128i line_feed = _mm_set1_epi8('\n');
    while (end - text >= 16) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), chars);
        const int line_feeds = _mm_movemask_epi8(_mm_cmpeq_epi8(chars, line_feed));
        if (line_feeds == 0) {
            text += 16;
            out += 16;
            continue;
        }
        const int before = __builtin_ctz(static_cast<unsigned>(line_feeds));
        out += before;
        *out++ = '\r';
        *out++ = '\n';
        text += before + 1;
    }
#endif
    for (; text < end; ++text) {
        if (*text == '\n')
            *out++ = '\r';
        *out++ = *text;
    }
    return out;
}

namespace {

// Text expanded at a time: its CR LF form takes at most twice as much.
constexpr std::size_t expansion_piece = 512 * 1024;

} // namespace

std::streamsize fd_output_buffer::xsputn(const char* text, std::streamsize size)
{
    const auto count = static_cast<std::size_t>(size);
    if (!expand_line_feeds_)
        return static_cast<std::streamsize>(write_all(text, count));
    if (expanded_ == nullptr)
        expanded_.reset(new char[2 * expansion_piece]);
    for (std::size_t done = 0; done < count; done += expansion_piece) {
        const std::size_t piece = std::min(expansion_piece, count - done);
        const auto expanded_size =
            static_cast<std::size_t>(expand_line_feeds(text + done, piece, expanded_.get()) - expanded_.get());
        if (write_all(expanded_.get(), expanded_size) != expanded_size)
            return static_cast<std::streamsize>(done);
    }
    return size;
}

// Writes all of the text, in pieces no larger than the limit, unless a write
// fails, and returns how much was written.
std::size_t fd_output_buffer::write_all(const char* text, std::size_t size)
{
    std::size_t written = 0;
    while (written < size && error_ == 0) {
        const std::size_t rest = size - written;
        const std::size_t piece = largest_write_ != 0 && rest > largest_write_ ? largest_write_ : rest;
        const long put = write_some(fd_, text + written, piece);
        if (put < 0)
            error_ = errno;
        else if (put == 0)
            error_ = EIO;
        else
            written += static_cast<std::size_t>(put);
    }
    return written;
}
