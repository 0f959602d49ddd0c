#include "system_files.h"

#include <cerrno>
#include <climits>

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

int open_output_file(const char* path)
{
    const std::wstring name = widened(path);
    int fd = -1;
    const int error = _wsopen_s(&fd, name.c_str(), _O_WRONLY | _O_CREAT | _O_BINARY, _SH_DENYNO, _S_IREAD | _S_IWRITE);
    return opened(error, fd, name);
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

int open_output_file(const char* path)
{
    return open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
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

bool truncate_output_file(int fd, const file_facts& output)
{
    // Devices, pipes and the like have nothing to empty, nor has a new file.
    // Truncating an empty file anyway would cost as much as the conversion:
    // ext4 takes a file truncated to nothing for one being replaced, and
    // writes it out to the disk when it is closed.
    return output.kind != file_kind::regular || output.size == 0 || truncate_to_nothing(fd);
}
