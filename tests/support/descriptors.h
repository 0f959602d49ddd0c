/*
 * Gives each descriptor a single owner that can be moved but not copied, so that it is closed
 * once; -1 stands for owning none.
 */
#ifndef HEXINIT_TESTS_DESCRIPTORS_H
#define HEXINIT_TESTS_DESCRIPTORS_H

#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>
#include <utility>

// A file descriptor, closed with this object.
class descriptor {
public:
    explicit descriptor(int fd = -1) : fd_(fd) {}
    ~descriptor() { reset(); }
    descriptor(descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    descriptor& operator=(descriptor&& other) noexcept
    {
        reset();
        fd_ = std::exchange(other.fd_, -1);
        return *this;
    }

    int get() const { return fd_; }
    // The caller must close what it gets; the destructor no longer will.
    int release() { return std::exchange(fd_, -1); }
    void reset()
    {
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// A pipe, each end closed with its descriptor.
struct pipe_ends {
    descriptor read;
    descriptor write;
};

inline pipe_ends make_pipe()
{
    int ends[2];
    // With O_CLOEXEC neither end stays open in a program started by exec, where a stray write end
    // would hold back the reader's end of file.
    if (pipe2(ends, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot create a pipe");
    return {descriptor(ends[0]), descriptor(ends[1])};
}

#endif
