#include "fd_io.h"

#include "file_io.h"

#include <algorithm>
#include <cerrno>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Returns what a read gives, or 0 (the end of the input) once a read has
// failed: the error sticks, and no more is read.
std::size_t fd_byte_source::read_unless_failed(char* bytes, std::size_t size)
{
    const long got = error_ == 0 ? read_some(fd_, bytes, size) : 0;
    if (got < 0) {
        error_ = errno;
        return 0;
    }
    return static_cast<std::size_t>(got);
}

std::size_t fd_byte_source::take_ready(char* block, std::size_t capacity)
{
    std::size_t size = 0;
    while (size < capacity) {
        const std::size_t room = capacity - size;
        const long ready = regular_file_ ? static_cast<long>(room) : bytes_ready(fd_);
        if (ready <= 0)
            break;
        const std::size_t got = read_unless_failed(block + size, std::min(static_cast<std::size_t>(ready), room));
        if (got == 0)
            break;
        size += got;
    }
    return size;
}

std::size_t fd_byte_source::wait_and_take(char* block, std::size_t capacity)
{
    const std::size_t got = read_unless_failed(block, capacity);
    return got == 0 ? 0 : got + take_ready(block + got, capacity - got);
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

void fd_text_sink::put(const char* text, std::size_t size)
{
    if (!expand_line_feeds_) {
        write_all(text, size);
        return;
    }
    if (expanded_ == nullptr)
        expanded_.reset(new char[2 * expansion_piece]);
    for (std::size_t done = 0; done < size && error_ == 0; done += expansion_piece) {
        const std::size_t piece = std::min(expansion_piece, size - done);
        const char* expanded_end = expand_line_feeds(text + done, piece, expanded_.get());
        write_all(expanded_.get(), static_cast<std::size_t>(expanded_end - expanded_.get()));
    }
}

// Writes all of the text, in pieces no larger than the limit, unless a write fails.
void fd_text_sink::write_all(const char* text, std::size_t size)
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
}
