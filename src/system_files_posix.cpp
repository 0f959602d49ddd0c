// The system's file calls on POSIX systems (Linux first of all).
#include "system_files.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string error_text(int error)
{
    return std::strerror(error);
}

// A file opened while a standard stream is closed would be given its
// descriptor, and then be taken for that stream: /dev/stdout names
// descriptor 1. The program's own files are kept above the three.
static int above_standard_streams(int fd)
{
    if (fd < 0 || fd > STDERR_FILENO)
        return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int error = errno;
    close(fd);
    errno = error;
    return moved;
}

int open_input_file(const char* path)
{
    return above_standard_streams(open(path, O_RDONLY | O_CLOEXEC));
}

int open_existing_output(const char* path)
{
    return above_standard_streams(open(path, O_WRONLY | O_CLOEXEC));
}

int create_output_file(const char* path)
{
    return above_standard_streams(open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
}

// The descriptor, or -1 when it is closed: a closed standard stream fails
// here, before anything is read or written.
static int descriptor_if_open(int fd)
{
    return fcntl(fd, F_GETFD) == -1 ? -1 : fd;
}

int standard_input()
{
    return descriptor_if_open(STDIN_FILENO);
}

int standard_output()
{
    return descriptor_if_open(STDOUT_FILENO);
}

int duplicate_descriptor(int fd)
{
    return fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
}

static file_kind kind_of(mode_t mode)
{
    if (S_ISREG(mode))
        return file_kind::regular;
    if (S_ISDIR(mode))
        return file_kind::directory;
    if (S_ISFIFO(mode))
        return file_kind::pipe;
    return S_ISCHR(mode) ? file_kind::character_device : file_kind::other;
}

static file_facts facts_of(const struct stat& status)
{
    file_facts facts;
    facts.kind = kind_of(status.st_mode);
    facts.size = facts.kind == file_kind::regular ? static_cast<std::uint64_t>(status.st_size) : 0;
    facts.identity =
        file_identity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino), true};
    facts.permissions = status.st_mode & 07777;
    facts.owner = file_owner{status.st_uid, status.st_gid};
    if (facts.kind == file_kind::regular) {
        facts.modified = static_cast<std::uint64_t>(status.st_mtim.tv_sec) * 1000000000u +
                         static_cast<std::uint64_t>(status.st_mtim.tv_nsec);
        facts.changed = static_cast<std::uint64_t>(status.st_ctim.tv_sec) * 1000000000u +
                        static_cast<std::uint64_t>(status.st_ctim.tv_nsec);
    }
    return facts;
}

std::optional<file_facts> describe_file(int fd)
{
    struct stat status;
    if (fstat(fd, &status) != 0)
        return std::nullopt;
    return facts_of(status);
}

std::optional<file_facts> describe_named_file(const char* path)
{
    struct stat status;
    if (stat(path, &status) != 0)
        return std::nullopt;
    return facts_of(status);
}

std::size_t prepare_output(int fd, const file_facts& output)
{
    if (output.kind != file_kind::pipe)
        return 0;
#ifdef F_SETPIPE_SZ
    // A pipe of 64 KiB makes the program wait for its reader at every few
    // lines. Growing it is refused once the user's pipe memory runs short,
    // which a wide parallel build can reach: the pipe then stays as it is.
    constexpr int wanted = 1 << 20;
    if (fcntl(fd, F_GETPIPE_SZ) < wanted)
        fcntl(fd, F_SETPIPE_SZ, wanted);
    const int capacity = fcntl(fd, F_GETPIPE_SZ);
    return capacity > 0 ? static_cast<std::size_t>(capacity) : 0;
#else
    (void)fd;
    return 0;
#endif
}

long read_some(int fd, char* buffer, std::size_t size)
{
    ssize_t got;
    do
        got = read(fd, buffer, size);
    while (got < 0 && errno == EINTR);
    return static_cast<long>(got);
}

long write_some(int fd, const char* buffer, std::size_t size)
{
    ssize_t put;
    do
        put = write(fd, buffer, size);
    while (put < 0 && errno == EINTR);
    return static_cast<long>(put);
}

long bytes_ready(int fd)
{
    // Pipes, terminals, sockets and regular files all answer; others do not.
    int ready = 0;
    return ioctl(fd, FIONREAD, &ready) == 0 && ready > 0 ? ready : 0;
}

bool close_file(int fd)
{
    // After EINTR the descriptor is closed on Linux; nothing was lost.
    return close(fd) == 0 || errno == EINTR;
}

bool rewind_file(int fd)
{
    return lseek(fd, 0, SEEK_SET) == 0;
}

std::string followed_links(const char* path)
{
    std::string file = path;
    char target[PATH_MAX];
    for (int links = 0; links < 40; ++links) {
        const ssize_t size = readlink(file.c_str(), target, sizeof target);
        if (size <= 0 || static_cast<std::size_t>(size) == sizeof target)
            break;
        // A relative link leads on from the link's own folder.
        file =
            (target[0] == '/' ? std::string() : folder_of(file)) + std::string(target, static_cast<std::size_t>(size));
    }
    return file;
}

bool others_let_it_be_replaced(const std::string&)
{
    return true;
}

// A new file gets the permission bits of the file it is to replace, and its
// owner and group where the system allows. Only root may give a file away,
// and an owner only to a group of its own: the group is kept alone where
// both cannot be. A new owner clears the set-user-ID bits, so the bits come
// after, past the umask.
static int with_attributes_of(int fd, const file_facts* replaced)
{
    if (fd < 0 || replaced == nullptr)
        return fd;
    if (replaced->owner) {
        const auto user = static_cast<uid_t>(replaced->owner->user);
        const auto group = static_cast<gid_t>(replaced->owner->group);
        if ((user != geteuid() || group != getegid()) && fchown(fd, user, group) != 0)
            (void)!fchown(fd, static_cast<uid_t>(-1), group);
    }
    fchmod(fd, static_cast<mode_t>(replaced->permissions));
    return fd;
}

// A file without a name costs the file system less than a second name and a
// rename, and a run that stops, however it stops, leaves nothing of it. It
// is named through /proc from a second descriptor, as the first is closed
// before, for the errors that file systems report at the close.
int make_unnamed_file(const std::string& folder, const file_facts* replaced, int& second_descriptor)
{
#ifdef O_TMPFILE
    if (access("/proc/self/fd", X_OK) != 0)
        return -1;
    const int fd =
        above_standard_streams(open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666));
    second_descriptor = fd >= 0 ? fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1) : -1;
    if (fd >= 0 && second_descriptor < 0) {
        close(fd);
        return -1;
    }
    return with_attributes_of(fd, replaced);
#else
    (void)folder;
    (void)replaced;
    (void)second_descriptor;
    errno = ENOTSUP;
    return -1;
#endif
}

int make_named_file(const std::string& name, const file_facts* replaced)
{
    const mode_t permissions = replaced != nullptr ? static_cast<mode_t>(replaced->permissions) : 0666;
    return with_attributes_of(
        above_standard_streams(open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permissions & 0777)),
        replaced);
}

bool close_named_file(int fd, bool)
{
    return close_file(fd);
}

bool link_unnamed_file(int fd, const std::string& name)
{
    const std::string open_file = "/proc/self/fd/" + std::to_string(fd);
    return linkat(AT_FDCWD, open_file.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Renaming over a file makes ext4 write the new one out to the disk at once
// (its guard for programs that replace files without syncing them), which
// takes longer than the conversion. Exchanging the two names and removing the
// old file replaces it as atomically without that, where the file system can
// exchange names.
bool replace_file(const std::string& from, const std::string& to, bool over_a_file)
{
#ifdef RENAME_EXCHANGE
    if (over_a_file && renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
        unlink(from.c_str());
        return true;
    }
#else
    (void)over_a_file;
#endif
    return rename(from.c_str(), to.c_str()) == 0;
}

void remove_file(const std::string& path)
{
    unlink(path.c_str());
}

bool truncate_to_nothing(int fd)
{
    return ftruncate(fd, 0) == 0;
}

void empty_file(const std::string& path)
{
    (void)!truncate(path.c_str(), 0);
}

unsigned long long process_number()
{
    return static_cast<unsigned long long>(getpid());
}
