#include "fd_streambuf.h"

#include "file_io.h"

#include <cerrno>
#include <system_error>

fd_input_buffer::int_type fd_input_buffer::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    const long got = read_some(fd_, buffer_.data(), buffer_.size());
    if (got < 0) {
        error_ = errno;
        throw std::system_error(error_, std::generic_category());
    }
    if (got == 0)
        return traits_type::eof();
    setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
    return traits_type::to_int_type(*gptr());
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
