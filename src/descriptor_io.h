#ifndef HEXINIT_DESCRIPTOR_IO_H
#define HEXINIT_DESCRIPTOR_IO_H

#include "hex_initializer.h"

#include <cstddef>

// The conversion's byte source and text sink over file descriptors. Each
// keeps the reason of a failed read or write, for the program to report.

// Reads straight into the conversion's blocks. A read from a regular file
// never waits, so one reads what the block can hold; from anything else,
// what is ready. A failed read ends the input as the end of the file would,
// and error() tells why; bytes read before it are still delivered.
class descriptor_byte_source : public byte_source {
public:
    descriptor_byte_source(int fd, bool regular_file) : fd_(fd), regular_file_(regular_file) {}
    int error() const { return error_; }

    std::size_t take_ready(char* block, std::size_t capacity) override;
    std::size_t wait_and_take(char* block, std::size_t capacity) override;

private:
    std::size_t read_unless_failed(char* bytes, std::size_t size);

    int fd_;
    bool regular_file_;
    int error_ = 0;
};

// Writes straight through: the conversion hands over large blocks. Writes are
// cut into pieces of at most `largest_write` bytes (0: no limit). After a
// failed write it takes nothing more; error() tells why.
class descriptor_text_sink : public text_sink {
public:
    descriptor_text_sink(int fd, std::size_t largest_write) : fd_(fd), largest_write_(largest_write) {}
    int error() const { return error_; }

    bool good() const override { return error_ == 0; }
    void put(const char* text, std::size_t size) override;

private:
    int fd_;
    std::size_t largest_write_;
    int error_ = 0;
};

#endif
