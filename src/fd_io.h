#ifndef HEXINIT_FD_IO_H
#define HEXINIT_FD_IO_H

#include "hex_initializer.h"

#include <cstddef>
#include <memory>

// The conversion's byte source and text sink over file descriptors. Each
// keeps the reason of a failed read or write, for the program to report.

// Reads straight into the conversion's blocks. A read from a regular file
// never waits, so one reads what the block can hold; from anything else,
// what is ready. A failed read ends the input as the end of the file would,
// and error() tells why; bytes read before it are still delivered.
class fd_byte_source : public byte_source {
public:
    fd_byte_source(int fd, bool regular_file) : fd_(fd), regular_file_(regular_file) {}
    int error() const { return error_; }

    std::size_t take_ready(char* block, std::size_t capacity) override;
    std::size_t wait_and_take(char* block, std::size_t capacity) override;

private:
    std::size_t read_unless_failed(char* bytes, std::size_t size);

    int fd_;
    bool regular_file_;
    int error_ = 0;
};

// Copies `size` characters of text from `text` to `out`, each line feed
// preceded by a carriage return, and returns the end of what it wrote (at
// most twice `size` characters).
char* expand_line_feeds(const char* text, std::size_t size, char* out);

// Writes straight through: the conversion hands over large blocks. Writes are
// cut into pieces of at most `largest_write` bytes (0: no limit); with
// `expand_line_feeds` each line feed is written as CR LF. After a failed write
// it takes nothing more; error() tells why.
class fd_text_sink : public text_sink {
public:
    fd_text_sink(int fd, std::size_t largest_write, bool expand_line_feeds)
        : fd_(fd), largest_write_(largest_write), expand_line_feeds_(expand_line_feeds)
    {
    }
    int error() const { return error_; }

    bool good() const override { return error_ == 0; }
    void put(const char* text, std::size_t size) override;

private:
    void write_all(const char* text, std::size_t size);

    int fd_;
    std::size_t largest_write_;
    bool expand_line_feeds_;
    int error_ = 0;
    std::unique_ptr<char[]> expanded_;  // made at the first expanding write
};

#endif
