// Loaded into the program under test with LD_PRELOAD, this makes its file
// operations fail, or behave in other ways that real files rarely show on
// demand, as the environment asks:
//   HEXINIT_FAIL_READ_AFTER=N    reads fail with EIO once N bytes have been read
//   HEXINIT_CHANGE_INPUT_AFTER=N  once reads have taken N bytes, the regular
//                                file read is changed, as by another program,
//                                as HEXINIT_CHANGE_INPUT says: `cut` to N bytes,
//                                `grow`n by 100 bytes, `touch`ed (its size
//                                kept, its modification time a second later),
//                                or `rewrite`n (its first bytes others, its
//                                size kept and its modification time put
//                                back, as `touch -d` would)
//   HEXINIT_STILL_CLOCK=1        fstat reports the times of every regular file
//                                as 0, as on a file system whose clock has
//                                not moved since the file was opened
//   HEXINIT_NO_CHANGE_TIME=1     fstat reports the change time of every
//                                regular file as 0, as a file system that
//                                keeps none
//   HEXINIT_FAIL_FSTAT_AFTER=N   fstat fails with EIO once reads have taken
//                                N bytes
//   HEXINIT_FAIL_WRITE_AFTER=N   writes, except to standard error, fail with
//                                ENOSPC once N bytes have been written
//   HEXINIT_SHORT_WRITES=N       writes, except to standard error, succeed but
//                                take only the first 1 to N bytes (varying
//                                from one write to the next)
//   HEXINIT_INTERRUPT=1          every other read and write, except to standard
//                                error, fails with EINTR, as when a signal
//                                arrives before it takes anything
//   HEXINIT_WRITES_TAKE_NOTHING=1  writes, except to standard error, return 0
//   HEXINIT_WRITES_TAKE_NOTHING_AFTER=N  so do they once N bytes have been
//                                written
//   HEXINIT_SIGNAL_AFTER_WRITTEN=N  once writes have taken N bytes, SIGTERM
//                                arrives, as a stop from outside at that
//                                moment would
//   HEXINIT_FAIL_CLOSE=1         closing a descriptor that was written to
//                                fails with EIO (as a deferred write error does)
//   HEXINIT_INTERRUPT_CLOSE=1    closing a descriptor that was written to closes
//                                it, then fails with EINTR, as Linux's close
//                                may when a signal arrives
//   HEXINIT_FAIL_TRUNCATE=1      emptying a file with ftruncate fails with EIO
//   HEXINIT_FAIL_RENAME=1        renaming or linking a file (rename, renameat2,
//                                linkat) fails with EXDEV, as across file
//                                systems; the files stay as they were
//   HEXINIT_FAIL_REPLACE=1       renaming a file (rename, renameat2) fails with
//                                EXDEV, while linking one still works
//   HEXINIT_REPLACE_BUSY=1       renaming a file (rename, renameat2) fails with
//                                EBUSY, as over a file mounted over
//   HEXINIT_FAIL_EXCLUSIVE_OPEN=1  creating a file with O_EXCL, or one without a
//                                name (O_TMPFILE), fails with EACCES, as in a
//                                folder that cannot be written
//   HEXINIT_NO_TMPFILE=1         making a file without a name (O_TMPFILE) fails
//                                with EOPNOTSUPP, as on a file system without it
//   HEXINIT_NO_PROC=1            access(), open() and linkat() of anything
//                                under /proc fail with ENOENT, as where /proc
//                                is not mounted
//   HEXINIT_NAMES_TAKEN=1        each file to be created with O_EXCL is made
//                                just before, as by another program, and the
//                                creation fails with EEXIST
//   HEXINIT_FAIL_CHMOD=1         fchmod fails with EPERM, as on a file system
//                                without permission bits: a new file keeps
//                                the mode it was created with
//   HEXINIT_HOLD_REPLACE=FILE    renaming a file (rename, renameat2) waits
//                                until FILE exists (10 s at most), so that a
//                                test can hold several runs at that step
//   HEXINIT_SIGNAL_ON_INSTALL=N  signal N arrives just after a handler for it
//                                is installed with sigaction, as one sent at
//                                that moment would
//   HEXINIT_DISCARD_OUTPUT_BEFORE=N  the first N bytes written to standard
//                                output are taken but not written, as by a
//                                reader that only counts them, so that a test
//                                can follow text of many gigabytes at the
//                                program's own speed; the rest is written
//   HEXINIT_SAME_INODE=N         fstat reports inode N for every regular file,
//                                and a device of its own for each descriptor,
//                                as files on different file systems can share
//                                an inode number; with HEXINIT_SAME_DEVICE=1
//                                all on one device, as if one file
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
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

// How much of a write of `size` bytes to take, at most `largest` (if set):
// a size that varies from one write to the next, the same in every run.
size_t short_write_size(long largest, size_t size)
{
    static unsigned long long state = 20261222;
    if (largest <= 0)
        return size;
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto taken = static_cast<size_t>(1 + (state >> 33) % static_cast<unsigned long long>(largest));
    return taken < size ? taken : size;
}

// What fstat reports, with HEXINIT_SAME_INODE, HEXINIT_STILL_CLOCK or
// HEXINIT_NO_CHANGE_TIME set.
template <typename Status>
void report_same_inode(int fd, Status& status)
{
    static const long inode = limit_from("HEXINIT_SAME_INODE");
    static const bool same_device = limit_from("HEXINIT_SAME_DEVICE") > 0;
    static const bool still_clock = limit_from("HEXINIT_STILL_CLOCK") > 0;
    static const bool no_change_time = limit_from("HEXINIT_NO_CHANGE_TIME") > 0;
    if (inode >= 0 && S_ISREG(status.st_mode)) {
        status.st_ino = static_cast<decltype(status.st_ino)>(inode);
        status.st_dev = static_cast<decltype(status.st_dev)>(same_device ? 1000 : 1000 + fd);
    }
    if (still_clock && S_ISREG(status.st_mode))
        status.st_mtim = timespec{};
    if ((still_clock || no_change_time) && S_ISREG(status.st_mode))
        status.st_ctim = timespec{};
}

// True, with errno set to `error`, when the variable `name` asks for a failure.
bool fails(const char* name, int error)
{
    const bool fail = limit_from(name) > 0;
    if (fail)
        errno = error;
    return fail;
}

// True, with errno set to ENOENT, for a path under /proc when
// HEXINIT_NO_PROC asks for a system without it.
bool no_such_proc_path(const char* path)
{
    return std::strncmp(path, "/proc", 5) == 0 && fails("HEXINIT_NO_PROC", ENOENT);
}

// With HEXINIT_NAMES_TAKEN, makes the file that a creation with O_EXCL asks
// for, as another program would, and fails it with EEXIST.
bool name_taken(int (*real_open)(const char*, int, ...), const char* path)
{
    if (limit_from("HEXINIT_NAMES_TAKEN") <= 0)
        return false;
    const int fd = real_open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0)
        close(fd);
    errno = EEXIST;
    return true;
}

// Opens as asked, unless HEXINIT_FAIL_EXCLUSIVE_OPEN refuses a creation
// with O_EXCL or of a file without a name (O_TMPFILE), HEXINIT_NAMES_TAKEN
// finds the name taken, or HEXINIT_NO_PROC the path missing. Only a call
// that creates passes a mode.
int open_unless_failing(int (*real_open)(const char*, int, ...), const char* path, int flags, va_list arguments)
{
    const bool creates = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
    const mode_t mode = creates ? static_cast<mode_t>(va_arg(arguments, unsigned)) : 0;
    const bool named_exclusive = (flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL);
    const bool exclusive = named_exclusive || (flags & O_TMPFILE) == O_TMPFILE;
    if (no_such_proc_path(path) || (named_exclusive && name_taken(real_open, path)))
        return -1;
    if (exclusive && fails("HEXINIT_FAIL_EXCLUSIVE_OPEN", EACCES))
        return -1;
    if ((flags & O_TMPFILE) == O_TMPFILE && fails("HEXINIT_NO_TMPFILE", EOPNOTSUPP))
        return -1;
    return real_open(path, flags, mode);
}

// True, with errno set to EINTR, at every other call when HEXINIT_INTERRUPT
// asks for it: the call made again after one that was interrupted succeeds.
bool interrupted()
{
    static const bool interrupt = limit_from("HEXINIT_INTERRUPT") > 0;
    static bool this_one = false;
    this_one = interrupt && !this_one;
    if (this_one)
        errno = EINTR;
    return this_one;
}

long bytes_read = 0;
long bytes_written = 0;
bool written_to[1024] = {};

// Of a write of `size` bytes to standard output, the bytes to take without
// writing them while HEXINIT_DISCARD_OUTPUT_BEFORE asks for it.
size_t discarded_part(int fd, size_t size)
{
    static const long discard = limit_from("HEXINIT_DISCARD_OUTPUT_BEFORE");
    static long discarded = 0;
    if (fd != STDOUT_FILENO || discarded >= discard)
        return 0;
    const size_t part = static_cast<long>(size) < discard - discarded ? size : static_cast<size_t>(discard - discarded);
    discarded += static_cast<long>(part);
    return part;
}

// Changes the regular file open as `fd` as HEXINIT_CHANGE_INPUT says, once,
// when the reads have taken HEXINIT_CHANGE_INPUT_AFTER bytes.
void change_input_once_read(int fd)
{
    static const long after = limit_from("HEXINIT_CHANGE_INPUT_AFTER");
    static bool changed = false;
    struct stat status {};
    if (changed || after < 0 || bytes_read < after || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return;
    changed = true;
    const char* how = std::getenv("HEXINIT_CHANGE_INPUT");
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const int writer = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (writer < 0 || how == nullptr)
        std::abort();
    if (std::strcmp(how, "cut") == 0) {
        (void)!ftruncate(writer, after);
    } else if (std::strcmp(how, "grow") == 0) {
        const std::string more(100, 'g');
        (void)!write(writer, more.data(), more.size());
    } else if (std::strcmp(how, "rewrite") == 0) {
        const std::string other(10, 'r');
        const int rewriter = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (rewriter < 0 || pwrite(rewriter, other.data(), other.size(), 0) != static_cast<ssize_t>(other.size()))
            std::abort();
        const timespec times[2] = {{0, UTIME_OMIT}, status.st_mtim};
        futimens(rewriter, times);
        close(rewriter);
    } else {
        const timespec times[2] = {{0, UTIME_OMIT}, {status.st_mtim.tv_sec + 1, status.st_mtim.tv_nsec}};
        futimens(writer, times);
    }
    close(writer);
}

}  // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t size)
{
    static auto* const real_read = real<ssize_t(int, void*, size_t)>("read");
    static const long limit = limit_from("HEXINIT_FAIL_READ_AFTER");
    if (!within_limit(limit, bytes_read, size, EIO) || interrupted())
        return -1;
    const ssize_t got = real_read(fd, buffer, size);
    if (got > 0)
        bytes_read += got;
    change_input_once_read(fd);
    return got;
}

extern "C" ssize_t write(int fd, const void* buffer, size_t size)
{
    static auto* const real_write = real<ssize_t(int, const void*, size_t)>("write");
    static const long limit = limit_from("HEXINIT_FAIL_WRITE_AFTER");
    static const long largest_write = limit_from("HEXINIT_SHORT_WRITES");
    static const bool take_nothing = limit_from("HEXINIT_WRITES_TAKE_NOTHING") > 0;
    static const long take_nothing_after = limit_from("HEXINIT_WRITES_TAKE_NOTHING_AFTER");
    static const long signal_after = limit_from("HEXINIT_SIGNAL_AFTER_WRITTEN");
    if (fd == STDERR_FILENO)
        return real_write(fd, buffer, size);
    const size_t discarded = discarded_part(fd, size);
    if (discarded == size)
        return static_cast<ssize_t>(size);
    if (discarded > 0) {
        const ssize_t put = real_write(fd, static_cast<const char*>(buffer) + discarded, size - discarded);
        return static_cast<ssize_t>(discarded) + (put > 0 ? put : 0);
    }
    if (!within_limit(limit, bytes_written, size, ENOSPC) || interrupted())
        return -1;
    if (take_nothing || (take_nothing_after >= 0 && bytes_written >= take_nothing_after))
        return 0;
    if (take_nothing_after >= 0 && static_cast<long>(size) > take_nothing_after - bytes_written)
        size = static_cast<size_t>(take_nothing_after - bytes_written);
    const ssize_t put = real_write(fd, buffer, short_write_size(largest_write, size));
    if (put > 0) {
        bytes_written += put;
        if (fd >= 0 && fd < 1024)
            written_to[fd] = true;
    }
    if (signal_after >= 0 && bytes_written >= signal_after && bytes_written - put < signal_after)
        raise(SIGTERM);
    return put;
}

extern "C" int close(int fd)
{
    static auto* const real_close = real<int(int)>("close");
    static const bool fail = limit_from("HEXINIT_FAIL_CLOSE") > 0;
    static const bool interrupt = limit_from("HEXINIT_INTERRUPT_CLOSE") > 0;
    const int result = real_close(fd);
    if ((fail || interrupt) && fd >= 0 && fd < 1024 && written_to[fd]) {
        errno = fail ? EIO : EINTR;
        return -1;
    }
    return result;
}

extern "C" int access(const char* path, int mode) noexcept
{
    static auto* const real_access = real<int(const char*, int)>("access");
    return no_such_proc_path(path) ? -1 : real_access(path, mode);
}

extern "C" int fchmod(int fd, mode_t mode) noexcept
{
    static auto* const real_fchmod = real<int(int, mode_t)>("fchmod");
    return fails("HEXINIT_FAIL_CHMOD", EPERM) ? -1 : real_fchmod(fd, mode);
}

extern "C" int sigaction(int signal_number, const struct sigaction* action, struct sigaction* previous) noexcept
{
    static auto* const real_sigaction = real<int(int, const struct sigaction*, struct sigaction*)>("sigaction");
    const int result = real_sigaction(signal_number, action, previous);
    const bool handled = action != nullptr && action->sa_handler != SIG_DFL && action->sa_handler != SIG_IGN;
    if (result == 0 && handled && limit_from("HEXINIT_SIGNAL_ON_INSTALL") == signal_number)
        raise(signal_number);
    return result;
}

extern "C" int ftruncate(int fd, off_t length) noexcept
{
    static auto* const real_ftruncate = real<int(int, off_t)>("ftruncate");
    return fails("HEXINIT_FAIL_TRUNCATE", EIO) ? -1 : real_ftruncate(fd, length);
}

extern "C" int ftruncate64(int fd, off64_t length) noexcept
{
    static auto* const real_ftruncate64 = real<int(int, off64_t)>("ftruncate64");
    return fails("HEXINIT_FAIL_TRUNCATE", EIO) ? -1 : real_ftruncate64(fd, length);
}

// Both names, as a build with 64-bit file offsets calls fstat64. (The C
// library exports fstat as a function of its own since glibc 2.33.)
// True, with errno set to EIO, once reads have taken the bytes that
// HEXINIT_FAIL_FSTAT_AFTER gives.
static bool fstat_fails()
{
    static const long after = limit_from("HEXINIT_FAIL_FSTAT_AFTER");
    if (after < 0 || bytes_read < after)
        return false;
    errno = EIO;
    return true;
}

extern "C" int fstat(int fd, struct stat* status) noexcept
{
    static auto* const real_fstat = real<int(int, struct stat*)>("fstat");
    if (fstat_fails())
        return -1;
    const int result = real_fstat(fd, status);
    if (result == 0)
        report_same_inode(fd, *status);
    return result;
}

extern "C" int fstat64(int fd, struct stat64* status) noexcept
{
    static auto* const real_fstat64 = real<int(int, struct stat64*)>("fstat64");
    if (fstat_fails())
        return -1;
    const int result = real_fstat64(fd, status);
    if (result == 0)
        report_same_inode(fd, *status);
    return result;
}

// Waits, while HEXINIT_HOLD_REPLACE asks for it, until its file exists.
void held_until_released()
{
    const char* release = std::getenv("HEXINIT_HOLD_REPLACE");
    for (int waited = 0; release != nullptr && waited < 10000 && access(release, F_OK) != 0; ++waited)
        usleep(1000);
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    static auto* const real_rename = real<int(const char*, const char*)>("rename");
    held_until_released();
    return fails("HEXINIT_FAIL_RENAME", EXDEV) || fails("HEXINIT_FAIL_REPLACE", EXDEV) ||
                   fails("HEXINIT_REPLACE_BUSY", EBUSY)
               ? -1
               : real_rename(from, to);
}

extern "C" int renameat2(int from_folder, const char* from, int to_folder, const char* to, unsigned flags) noexcept
{
    static auto* const real_renameat2 = real<int(int, const char*, int, const char*, unsigned)>("renameat2");
    held_until_released();
    return fails("HEXINIT_FAIL_RENAME", EXDEV) || fails("HEXINIT_FAIL_REPLACE", EXDEV) ||
                   fails("HEXINIT_REPLACE_BUSY", EBUSY)
               ? -1
               : real_renameat2(from_folder, from, to_folder, to, flags);
}

// Giving a file without a name its name is the rename of a new output.
extern "C" int linkat(int from_folder, const char* from, int to_folder, const char* to, int flags) noexcept
{
    static auto* const real_linkat = real<int(int, const char*, int, const char*, int)>("linkat");
    return no_such_proc_path(from) || fails("HEXINIT_FAIL_RENAME", EXDEV)
               ? -1
               : real_linkat(from_folder, from, to_folder, to, flags);
}

// Both names of open, as a build with 64-bit file offsets calls open64.
extern "C" int open(const char* path, int flags, ...)
{
    static auto* const real_open = real<int(const char*, int, ...)>("open");
    va_list arguments;
    va_start(arguments, flags);
    const int fd = open_unless_failing(real_open, path, flags, arguments);
    va_end(arguments);
    return fd;
}

extern "C" int open64(const char* path, int flags, ...)
{
    static auto* const real_open64 = real<int(const char*, int, ...)>("open64");
    va_list arguments;
    va_start(arguments, flags);
    const int fd = open_unless_failing(real_open64, path, flags, arguments);
    va_end(arguments);
    return fd;
}
