#include "descriptor_io.h"

#include "system_files.h"

#include <algorithm>
#include <cerrno>

// Returns what a read gives, or 0 (the end of the input) once a read has
// failed: the error sticks, and no more is read.
std::size_t descriptor_byte_source::read_unless_failed(char* bytes, std::size_t size)
{
    const long got = error_ == 0 ? read_some(fd_, bytes, size) : 0;
    if (got < 0) {
        error_ = errno;
        return 0;
    }
    return static_cast<std::size_t>(got);
}

std::size_t descriptor_byte_source::take_ready(char* block, std::size_t capacity)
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

std::size_t descriptor_byte_source::wait_and_take(char* block, std::size_t capacity)
{
    const std::size_t got = read_unless_failed(block, capacity);
    return got == 0 ? 0 : got + take_ready(block + got, capacity - got);
}

// Writes all of the text, in pieces no larger than the limit, unless a write fails.
void descriptor_text_sink::put(const char* text, std::size_t size)
{
    std::size_t written = 0;
    while (written < size && error_ == 0) {
        const std::size_t rest = size - written;
        const std::size_t piece = largest_write_ != 0 && rest > largest_write_ ? largest_write_ : rest;
        const long taken = write_some(fd_, text + written, piece);
        if (taken < 0)
            error_ = errno;
        else if (taken == 0)
            error_ = EIO;
        else
            written += static_cast<std::size_t>(taken);
    }
}
