#ifndef HEXINIT_FD_STREAMBUF_H
#define HEXINIT_FD_STREAMBUF_H

#include "hex_initializer.h"

#include <cstddef>
#include <memory>
#include <streambuf>

// Stream buffers over a file descriptor that keep the reason of a failed
// read or write, which the stream library's own file buffers lose: a failed
// read is no longer mistaken for the end of the input.

// Reads through a buffer. A failed read ends the input as the end of the file
// would, and error() tells why; bytes read before it are still delivered.
class fd_input_buffer : public std::streambuf {
public:
    explicit fd_input_buffer(int fd) : fd_(fd) {}
    int error() const { return error_; }

protected:
    int_type underflow() override;
    std::streamsize xsgetn(char* bytes, std::streamsize size) override;
    std::streamsize showmanyc() override;

private:
    long read_unless_failed(char* bytes, std::size_t size);

    int fd_;
    int error_ = 0;
    // Filled by each read before use, so left uninitialised. The largest
    // input block, so that a full read is never split into a block and a
    // fragment.
    char buffer_[largest_input_block];
};

// Copies `size` characters of text from `text` to `out`, each line feed
// preceded by a carriage return, and returns the end of what it wrote (at
// most twice `size` characters).
char* expand_line_feeds(const char* text, std::size_t size, char* out);

// Writes straight through: its callers hand over large blocks. Writes are cut
// into pieces of at most `largest_write` bytes (0: no limit); with
// `expand_line_feeds` each line feed is written as CR LF. After a failed write
// it accepts nothing more; error() tells why.
class fd_output_buffer : public std::streambuf {
public:
    fd_output_buffer(int fd, std::size_t largest_write, bool expand_line_feeds)
        : fd_(fd), largest_write_(largest_write), expand_line_feeds_(expand_line_feeds)
    {
    }
    int error() const { return error_; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize size) override;

private:
    std::size_t write_all(const char* text, std::size_t size);

    int fd_;
    std::size_t largest_write_;
    bool expand_line_feeds_;
    int error_ = 0;
    std::unique_ptr<char[]> expanded_;  // made at the first expanding write
};

#endif
