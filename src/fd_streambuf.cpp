#include "fd_streambuf.h"

#include "file_io.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

// A read error sticks: every later read throws it again.
long fd_input_buffer::read_or_throw(char* bytes, std::size_t size)
{
    const long got = error_ == 0 ? read_some(fd_, bytes, size) : -1;
    if (got < 0) {
        if (error_ == 0)
            error_ = errno;
        throw std::system_error(error_, std::generic_category());
    }
    return got;
}

fd_input_buffer::int_type fd_input_buffer::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    const long got = read_or_throw(buffer_.data(), buffer_.size());
    if (got == 0)
        return traits_type::eof();
    setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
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
        // Bytes already taken are not lost to an error: they are returned,
        // and the error is thrown by the next read.
        long more = 0;
        try {
            more = read_or_throw(bytes + got, static_cast<std::size_t>(size - got));
        } catch (const std::system_error&) {
            if (got == 0)
                throw;
        }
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

std::streamsize fd_output_buffer::xsputn(const char* text, std::streamsize size)
{
    std::streamsize written = 0;
    while (written < size && error_ == 0) {
        const long put = write_some(fd_, text + written, static_cast<std::size_t>(size - written));
        if (put < 0)
            error_ = errno;
        else if (put == 0)
            error_ = EIO;
        else
            written += put;
    }
    return written;
}
