#include "system_files.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <string>

// The platform's part of replacing an output, for open_output_file and
// finish_output_file below.
static std::string followed_links(const char* path);
static int make_file_beside(const std::string& file, const file_facts* replaced, std::string& name);
static int make_unnamed_file_beside(const std::string& file, int& second_descriptor);
static bool link_file(int fd, const std::string& name);
static int create_output_file(const char* path);
static bool truncate_to_nothing(int fd);
static void empty_file(const std::string& path);
static bool replace_file(const std::string& from, const std::string& to, bool over_a_file);
static void remove_file(const std::string& path);

// How many names a new file beside the output may try before giving up.
constexpr int names_to_try = 100;

#ifdef _WIN32
constexpr const char* path_separators = "/\\:";
#else
constexpr const char* path_separators = "/";
#endif

// The folder part of `file`, with its last separator: empty for a name in
// the working folder.
static std::string folder_of(const std::string& file)
{
    return file.substr(0, file.find_last_of(path_separators) + 1);
}

// A name for a new file beside `file`, in its folder: hidden, with the file's
// own name in it and six characters that differ from one process and one try
// to the next.
static std::string name_beside(const std::string& file, unsigned long long process, int attempt)
{
    const std::size_t folder_end = folder_of(file).size();
    const auto time = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    unsigned long long value = process * 0x9e3779b97f4a7c15ULL + time + static_cast<unsigned long long>(attempt);
    value ^= value >> 31;
    std::string name = file.substr(0, folder_end) + "." + file.substr(folder_end) + ".";
    for (int i = 0; i < 6; ++i, value /= 36)
        name += "0123456789abcdefghijklmnopqrstuvwxyz"[value % 36];
    return name;
}

#ifdef _WIN32

#include "wtf8.h"

#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

// A name as the wide calls take it. Every call that takes a name takes it
// wide: the narrow ones would pass it through the ANSI code page, which
// holds few of the characters a name can have.
static std::wstring widened(const char* name)
{
    const std::u16string units = utf16_from_wtf8(name);
    return std::wstring(units.begin(), units.end());
}

std::vector<std::string> program_arguments(int argc, wchar_t* argv[])
{
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.push_back(wtf8_from_utf16(std::u16string(argv[i], argv[i] + std::wcslen(argv[i]))));
    return arguments;
}

bool write_text(std::FILE* stream, const std::string& text)
{
    // Asked of the system's own handle: a stream closed at start-up has no
    // descriptor in the C runtime to ask it of.
    const HANDLE handle = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode))
        return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    const std::wstring wide = widened(text.c_str());
    DWORD written = 0;
    if (WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr))
        return true;
    errno = EIO;
    return false;
}

// The descriptor that the C runtime opened, or -1 with errno. Windows refuses
// to open a directory as a file with EACCES, as for a file one may not open;
// Linux's EISDIR says why.
static int opened(int error, int fd, const std::wstring& name)
{
    if (error == EACCES) {
        const DWORD attributes = GetFileAttributesW(name.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            error = EISDIR;
    }
    errno = error;
    return error == 0 ? fd : -1;
}

int open_input_file(const char* path)
{
    const std::wstring name = widened(path);
    int fd = -1;
    // Other processes keep read and write access while the file is open.
    const int error = _wsopen_s(&fd, name.c_str(), _O_RDONLY | _O_BINARY, _SH_DENYNO, 0);
    return opened(error, fd, name);
}

// errno for the system's errors in opening and replacing files.
static int errno_for(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    default:
        return EINVAL;
    }
}

// Opened sharing its deletion too, so that make_file_beside finds only what
// other programs hold.
int open_existing_output(const char* path)
{
    const std::wstring name = widened(path);
    const HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return opened(errno_for(GetLastError()), -1, name);
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd < 0)
        CloseHandle(handle);
    return fd;
}

static int create_output_file(const char* path)
{
    const std::wstring name = widened(path);
    int fd = -1;
    const int error = _wsopen_s(&fd, name.c_str(), _O_WRONLY | _O_CREAT | _O_BINARY, _SH_DENYNO, _S_IREAD | _S_IWRITE);
    return opened(error, fd, name);
}

// Symbolic links are rare on Windows, and replaced themselves.
static std::string followed_links(const char* path)
{
    return path;
}

// A file that another program holds open without sharing its deletion
// cannot be replaced while it does.
static bool others_let_it_be_replaced(const std::string& file)
{
    const HANDLE handle = CreateFileW(widened(file.c_str()).c_str(), DELETE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return GetLastError() != ERROR_SHARING_VIOLATION;
    CloseHandle(handle);
    return true;
}

// Makes a new file beside `file`, for writing, and returns its descriptor (and
// its name in `name`), or -1. None is made for a file that cannot be replaced.
static int make_file_beside(const std::string& file, const file_facts* replaced, std::string& name)
{
    if (replaced != nullptr && !others_let_it_be_replaced(file)) {
        errno = EACCES;
        return -1;
    }
    for (int attempt = 0; attempt < names_to_try; ++attempt) {
        name = name_beside(file, GetCurrentProcessId(), attempt);
        int fd = -1;
        errno = _wsopen_s(&fd, widened(name.c_str()).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _SH_DENYNO,
                          _S_IREAD | _S_IWRITE);
        if (errno != EEXIST)
            return errno == 0 ? fd : -1;
    }
    return -1;
}

// Windows makes no unnamed files: every new file beside an output is named.
static int make_unnamed_file_beside(const std::string&, int&)
{
    errno = ENOTSUP;
    return -1;
}

static bool link_file(int, const std::string&)
{
    errno = ENOTSUP;
    return false;
}

static void empty_file(const std::string& path)
{
    int fd = -1;
    if (_wsopen_s(&fd, widened(path.c_str()).c_str(), _O_WRONLY | _O_TRUNC | _O_BINARY, _SH_DENYNO, 0) == 0)
        _close(fd);
}

static bool replace_file(const std::string& from, const std::string& to, bool)
{
    if (MoveFileExW(widened(from.c_str()).c_str(), widened(to.c_str()).c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    errno = errno_for(GetLastError());
    return false;
}

static void remove_file(const std::string& path)
{
    _wunlink(widened(path.c_str()).c_str());
}

int standard_input()
{
    return _setmode(0, _O_BINARY) == -1 ? -1 : 0;
}

int standard_output()
{
    return _setmode(1, _O_BINARY) == -1 ? -1 : 1;
}

std::optional<file_facts> describe_file(int fd)
{
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return std::nullopt;
    }
    file_facts facts;
    switch (GetFileType(handle)) {
    case FILE_TYPE_DISK:
        facts.kind = file_kind::regular;
        break;
    case FILE_TYPE_PIPE:
        facts.kind = file_kind::pipe;
        break;
    case FILE_TYPE_CHAR:
        facts.kind = file_kind::character_device;
        break;
    default:
        break;
    }
    if (facts.kind != file_kind::regular)
        return facts;
    const long long size = _filelengthi64(fd);
    if (size < 0)
        return std::nullopt;
    facts.size = static_cast<std::uint64_t>(size);
    BY_HANDLE_FILE_INFORMATION information;
    if (GetFileInformationByHandle(handle, &information))
        facts.identity = file_identity{information.dwVolumeSerialNumber,
                                       std::uint64_t{information.nFileIndexHigh} << 32 | information.nFileIndexLow};
    return facts;
}

static bool truncate_to_nothing(int fd)
{
    errno = _chsize_s(fd, 0);
    return errno == 0;
}

std::size_t prepare_output(int, const file_facts&)
{
    return 0;
}

long read_some(int fd, char* buffer, std::size_t size)
{
    return _read(fd, buffer, static_cast<unsigned>(size < INT_MAX ? size : INT_MAX));
}

long write_some(int fd, const char* buffer, std::size_t size)
{
    return _write(fd, buffer, static_cast<unsigned>(size < INT_MAX ? size : INT_MAX));
}

long bytes_ready(int fd)
{
    // What is left of a disk file, and what is waiting in a pipe; a console
    // does not say.
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE)
        return 0;
    long long ready = 0;
    if (GetFileType(handle) == FILE_TYPE_DISK) {
        const long long size = _filelengthi64(fd);
        const long long position = _telli64(fd);
        ready = size >= 0 && position >= 0 ? size - position : 0;
    } else if (GetFileType(handle) == FILE_TYPE_PIPE) {
        DWORD available = 0;
        ready = PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) ? available : 0;
    }
    return static_cast<long>(ready < LONG_MAX ? ready : LONG_MAX);
}

bool close_file(int fd)
{
    return _close(fd) == 0;
}

#else

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

std::vector<std::string> program_arguments(int argc, char* argv[])
{
    return std::vector<std::string>(argv, argv + argc);
}

bool write_text(std::FILE* stream, const std::string& text)
{
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

int open_input_file(const char* path)
{
    return open(path, O_RDONLY | O_CLOEXEC);
}

int open_existing_output(const char* path)
{
    return open(path, O_WRONLY | O_CLOEXEC);
}

static int create_output_file(const char* path)
{
    return open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
}

// The file that `path` leads to once its symbolic links are followed, named
// so that its folder can be found: where a new file to replace it must go.
static std::string followed_links(const char* path)
{
    std::string file = path;
    char target[PATH_MAX];
    for (int links = 0; links < 40; ++links) {
        const ssize_t size = readlink(file.c_str(), target, sizeof target);
        if (size <= 0 || static_cast<std::size_t>(size) == sizeof target)
            break;
        // A relative link leads on from the link's own folder.
        file = (target[0] == '/' ? std::string() : folder_of(file)) + std::string(target, static_cast<std::size_t>(size));
    }
    return file;
}

// The new file beside the output, for as long as it has not replaced the
// output: a signal that stops the program (Ctrl-C, the end of a build tool's
// run or of a terminal's session) removes it first, unless it is ignored.
static char file_to_remove[PATH_MAX];

extern "C" void remove_file_and_stop(int signal_number)
{
    if (file_to_remove[0] != '\0')
        unlink(file_to_remove);
    signal(signal_number, SIG_DFL);
    raise(signal_number);
}

static void remove_file_if_stopped()
{
    struct sigaction removing {};
    removing.sa_handler = remove_file_and_stop;
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction previous {};
        if (sigaction(signal_number, &removing, &previous) == 0 && previous.sa_handler == SIG_IGN)
            sigaction(signal_number, &previous, nullptr);
    }
}

// Makes a new file beside `file`, for writing, and returns its descriptor
// (and its name in `name`), or -1. It gets the permission bits of the file it
// is to replace (`replaced`, or those of a new file where there is none), and
// its owner and group where the system allows.
static int make_file_beside(const std::string& file, const file_facts* replaced, std::string& name)
{
    if (file.size() + 16 > sizeof file_to_remove) {
        errno = ENAMETOOLONG;
        return -1;
    }
    remove_file_if_stopped();
    const mode_t permissions = replaced != nullptr ? static_cast<mode_t>(replaced->permissions) : 0666;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < names_to_try; ++attempt) {
        name = name_beside(file, static_cast<unsigned long long>(getpid()), attempt);
        // Named before it is made, so that no signal finds it made but not
        // named; a name that another file has is forgotten again.
        name.copy(file_to_remove, name.size());
        file_to_remove[name.size()] = '\0';
        fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permissions & 0777);
        if (fd < 0)
            file_to_remove[0] = '\0';
        if (fd < 0 && errno != EEXIST)
            return -1;
    }
    if (fd >= 0 && replaced != nullptr && replaced->owner) {
        // Only root may give a file away, and an owner only to a group of
        // its own: the group is kept alone where both cannot be. A new owner
        // clears the set-user-ID bits, so the bits come after, past the umask.
        const auto user = static_cast<uid_t>(replaced->owner->user);
        const auto group = static_cast<gid_t>(replaced->owner->group);
        if ((user != geteuid() || group != getegid()) && fchown(fd, user, group) != 0)
            (void)!fchown(fd, static_cast<uid_t>(-1), group);
        fchmod(fd, permissions);
    }
    return fd;
}

// A new output is made as a file without a name in its folder (O_TMPFILE),
// where the file system can, and linked in under the output's name once the
// text is whole: that costs the file system less than a second name and a
// rename, and a run that stops, however it stops, leaves nothing of it. The
// link is made through /proc from a second descriptor, as the first is
// closed before, for the errors that file systems report at the close.
static int make_unnamed_file_beside(const std::string& file, int& second_descriptor)
{
#ifdef O_TMPFILE
    const std::string folder = file.find('/') == std::string::npos ? "." : folder_of(file);
    if (access("/proc/self/fd", X_OK) != 0)
        return -1;
    const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    second_descriptor = fd >= 0 ? fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
    if (fd >= 0 && second_descriptor < 0) {
        close(fd);
        return -1;
    }
    return fd;
#else
    (void)file;
    (void)second_descriptor;
    errno = ENOTSUP;
    return -1;
#endif
}

// Gives the file open as `fd`, which has no name, the name `name`. Where a
// file of that name has appeared since the run began (another run making
// the same output), the file is linked under a new name beside it, which is
// then renamed over it.
static bool link_file(int fd, const std::string& name)
{
    const std::string open_file = "/proc/self/fd/" + std::to_string(fd);
    if (linkat(AT_FDCWD, open_file.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    for (int attempt = 0; errno == EEXIST && attempt < names_to_try; ++attempt) {
        const std::string beside = name_beside(name, static_cast<unsigned long long>(getpid()), attempt);
        if (linkat(AT_FDCWD, open_file.c_str(), AT_FDCWD, beside.c_str(), AT_SYMLINK_FOLLOW) != 0)
            continue;
        if (rename(beside.c_str(), name.c_str()) == 0)
            return true;
        const int error = errno;
        unlink(beside.c_str());
        errno = error;
        return false;
    }
    return false;
}

static void empty_file(const std::string& path)
{
    (void)!truncate(path.c_str(), 0);
}

// Renaming over a file makes ext4 write the new one out to the disk at once
// (its guard for programs that replace files without syncing them), which
// takes longer than the conversion. Exchanging the two names and removing the
// old file replaces it as atomically without that, where the file system can
// exchange names.
static bool replace_file(const std::string& from, const std::string& to, bool over_a_file)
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

static void remove_file(const std::string& path)
{
    unlink(path.c_str());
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

std::optional<file_facts> describe_file(int fd)
{
    struct stat status;
    if (fstat(fd, &status) != 0)
        return std::nullopt;
    file_facts facts;
    facts.kind = kind_of(status.st_mode);
    facts.size = facts.kind == file_kind::regular ? static_cast<std::uint64_t>(status.st_size) : 0;
    facts.identity = file_identity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
    facts.permissions = status.st_mode & 07777;
    facts.owner = file_owner{status.st_uid, status.st_gid};
    return facts;
}

static bool truncate_to_nothing(int fd)
{
    return ftruncate(fd, 0) == 0;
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

#endif

bool same_file(const file_facts& first, const file_facts& second)
{
    return first.identity && second.identity && first.kind != file_kind::character_device &&
           first.identity->volume == second.identity->volume && first.identity->index == second.identity->index;
}

static bool truncate_output_file(int fd, const file_facts& output)
{
    // Devices, pipes and the like have nothing to empty, nor has a new file.
    // Truncating an empty file anyway would cost as much as the conversion:
    // ext4 takes a file truncated to nothing for one being replaced, and
    // writes it out to the disk when it is closed.
    return output.kind != file_kind::regular || output.size == 0 || truncate_to_nothing(fd);
}

// Standard output or standard error under another name, as /dev/stdout is:
// written as the caller opened it.
static bool is_standard_stream(const file_facts& file)
{
    for (const int fd : {1, 2}) {
        const std::optional<file_facts> stream = describe_file(fd);
        if (stream && same_file(*stream, file))
            return true;
    }
    return false;
}

bool open_output_file(const char* path, output_file& output)
{
    // An empty name names no file to replace.
    const int existing = output.fd;
    const bool replaceable = existing < 0 ? *path != '\0'
                                          : output.facts.kind == file_kind::regular && !is_standard_stream(output.facts);
    if (replaceable) {
        output.replaced = followed_links(path);
        // A new output is made without a name where the system can, else
        // under a name of its own beside the output, as one that replaces a file is.
        int fd = existing < 0 ? make_unnamed_file_beside(output.replaced, output.link_from) : -1;
        if (fd < 0)
            fd = make_file_beside(output.replaced, existing >= 0 ? &output.facts : nullptr, output.temporary);
        if (fd >= 0) {
            if (existing >= 0)
                close_file(existing);
            output.fd = fd;
            output.replaces_a_file = existing >= 0;
            output.facts = file_facts{};
            output.facts.kind = file_kind::regular;
            return true;
        }
    }
    // In place. Why no file could be made beside the output matters only if
    // the output itself cannot be made either, and then its own error tells.
    output.temporary.clear();
    output.replaced = path;
    if (existing < 0) {
        output.fd = create_output_file(path);
        const std::optional<file_facts> created = output.fd >= 0 ? describe_file(output.fd) : std::nullopt;
        if (!created)
            return false;
        output.facts = *created;
    }
    output.empty_after_failure = output.facts.kind == file_kind::regular;
    return truncate_output_file(output.fd, output.facts);
}

bool finish_output_file(output_file& output, bool whole)
{
    if (output.link_from >= 0) {
        const bool closed = close_file(output.fd);
        const bool linked = closed && whole && link_file(output.link_from, output.replaced);
        const int error = errno;
        close_file(output.link_from);
        errno = error;
        return whole ? linked : closed;
    }
    if (output.temporary.empty()) {
        if (!whole && output.empty_after_failure)
            truncate_to_nothing(output.fd);
        const bool closed = close_file(output.fd);
        if (!closed && output.empty_after_failure) {
            const int error = errno;
            empty_file(output.replaced);
            errno = error;
        }
        return closed;
    }
    const bool finished = close_file(output.fd) && (!whole || replace_file(output.temporary, output.replaced, output.replaces_a_file));
    if (!whole || !finished) {
        const int error = errno;
        remove_file(output.temporary);
        errno = error;
    }
    return finished;
}
