#ifndef HEXINIT_FD_STREAMBUF_H
#define HEXINIT_FD_STREAMBUF_H

#include <array>
#include <streambuf>

// Stream buffers over a file descriptor that keep the reason of a failed
// read or write, which the stream library's own file buffers lose: a failed
// read is no longer mistaken for the end of the input.

// Reads through a buffer. A failed read throws std::system_error, which the
// stream reading marks as badbit; error() then tells why.
class fd_input_buffer : public std::streambuf {
public:
    explicit fd_input_buffer(int fd) : fd_(fd) {}
    int error() const { return error_; }

protected:
    int_type underflow() override;
    std::streamsize xsgetn(char* bytes, std::streamsize size) override;
    std::streamsize showmanyc() override;

private:
    long read_or_throw(char* bytes, std::size_t size);

    int fd_;
    int error_ = 0;
    std::array<char, 64 * 1024> buffer_{};
};

// Writes straight through: its callers hand over large blocks. After a failed
// write it accepts nothing more; error() tells why.
class fd_output_buffer : public std::streambuf {
public:
    explicit fd_output_buffer(int fd) : fd_(fd) {}
    int error() const { return error_; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize size) override;

private:
    int fd_;
    int error_ = 0;
};

#endif
