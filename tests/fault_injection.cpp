// Loaded into the program under test with LD_PRELOAD, this makes its file
// operations fail as the environment asks, to show how failures that real
// files rarely give on demand are reported:
//   HEXINIT_FAIL_READ_AFTER=N    reads fail with EIO once N bytes have been read
//   HEXINIT_FAIL_WRITE_AFTER=N   writes, except to standard error, fail with
//                                ENOSPC once N bytes have been written
//   HEXINIT_FAIL_CLOSE=1         closing a descriptor that was written to
//                                fails with EIO (as a deferred write error does)
#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace {

long limit_from(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::atol(value) : -1;
}

template <typename Function>
Function* real(const char* name)
{
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

// Cuts `size` down to what is left under `limit` (if one is set), or fails
// with `error` once nothing is left.
bool within_limit(long limit, long done, size_t& size, int error)
{
    if (limit < 0)
        return true;
    if (done >= limit) {
        errno = error;
        return false;
    }
    if (static_cast<long>(size) > limit - done)
        size = static_cast<size_t>(limit - done);
    return true;
}

long bytes_read = 0;
long bytes_written = 0;
bool written_to[1024] = {};

} // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t size)
{
    static auto* const real_read = real<ssize_t(int, void*, size_t)>("read");
    static const long limit = limit_from("HEXINIT_FAIL_READ_AFTER");
    if (!within_limit(limit, bytes_read, size, EIO))
        return -1;
    const ssize_t got = real_read(fd, buffer, size);
    if (got > 0)
        bytes_read += got;
    return got;
}

extern "C" ssize_t write(int fd, const void* buffer, size_t size)
{
    static auto* const real_write = real<ssize_t(int, const void*, size_t)>("write");
    static const long limit = limit_from("HEXINIT_FAIL_WRITE_AFTER");
    if (fd == STDERR_FILENO)
        return real_write(fd, buffer, size);
    if (!within_limit(limit, bytes_written, size, ENOSPC))
        return -1;
    const ssize_t put = real_write(fd, buffer, size);
    if (put > 0) {
        bytes_written += put;
        if (fd >= 0 && fd < 1024)
            written_to[fd] = true;
    }
    return put;
}

extern "C" int close(int fd)
{
    static auto* const real_close = real<int(int)>("close");
    static const bool fail = limit_from("HEXINIT_FAIL_CLOSE") > 0;
    const int result = real_close(fd);
    if (fail && fd >= 0 && fd < 1024 && written_to[fd]) {
        errno = EIO;
        return -1;
    }
    return result;
}
