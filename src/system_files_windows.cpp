// The system's file calls on Windows, through the C runtime's descriptors
// and, where it has no call for the job, the system's own handles.
#include "system_files.h"

#include "wide_names.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

// System errors that have no errno of their own are kept as errno values
// from here on, so that the message can give the system's own words.
constexpr int system_error_base = 1 << 16;

// errno for the system's errors in opening, reading, writing and replacing
// files. A reader that has gone away is a broken pipe, as on Linux.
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
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
        return EPIPE;
    case ERROR_BUSY:
        return EBUSY;
    default:
        return system_error_base + static_cast<int>(error);
    }
}

// The C runtime's calls give EINVAL for a system error they know no errno
// for, and keep the system's in _doserrno, which is cleared before each.
static int runtime_error(int error)
{
    return error == EINVAL && _doserrno != 0 ? errno_for(static_cast<DWORD>(_doserrno)) : error;
}

std::string error_text(int error)
{
    if (error < system_error_base)
        return std::strerror(error);
    // The system's words for these speak of a process and say nothing of
    // sharing: the file is open in another program, which does not let
    // this one write it.
    if (error == system_error_base + ERROR_SHARING_VIOLATION || error == system_error_base + ERROR_LOCK_VIOLATION)
        return "held by another program, which does not share it";
    wchar_t* text = nullptr;
    const DWORD size = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(error - system_error_base), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::u16string words(text, text + size);
    LocalFree(text);
    // The system's sentences end in a full stop and a line end; the program's reasons do not.
    while (!words.empty() &&
           (words.back() == u'\r' || words.back() == u'\n' || words.back() == u' ' || words.back() == u'.'))
        words.pop_back();
    return words.empty() ? "system error " + std::to_string(error - system_error_base) : wtf8_from_utf16(words);
}

// Whether a file could not be opened as another program holds it without
// sharing it: the system's error is then kept, for error_text to say so.
static bool held_by_another_program(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

// The descriptor that the C runtime opened, or -1 with errno. Windows refuses
// to open a directory as a file with EACCES, as for a file one may not open;
// Linux's EISDIR says why.
static int opened(int error, int fd, const std::wstring& name)
{
    error = runtime_error(error);
    if (error == EACCES) {
        const DWORD attributes = GetFileAttributesW(name.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            error = EISDIR;
        else if (held_by_another_program(static_cast<DWORD>(_doserrno)))
            error = system_error_base + static_cast<int>(_doserrno);
    }
    errno = error;
    return error == 0 ? fd : -1;
}

int open_input_file(const char* path)
{
    const std::wstring name = widened(path);
    int fd = -1;
    _doserrno = 0;
    // Other processes keep read and write access while the file is open.
    const int error = _wsopen_s(&fd, name.c_str(), _O_RDONLY | _O_BINARY, _SH_DENYNO, 0);
    return opened(error, fd, name);
}

// A descriptor of the C runtime's for a handle that CreateFileW opened.
static int descriptor_for(HANDLE handle, const std::wstring& name)
{
    if (handle == INVALID_HANDLE_VALUE) {
        _doserrno = GetLastError();
        return opened(errno_for(_doserrno), -1, name);
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd < 0)
        CloseHandle(handle);
    return fd;
}

// Opened sharing its deletion too, so that others_let_it_be_replaced finds
// only what other programs hold.
int open_existing_output(const char* path)
{
    const std::wstring name = widened(path);
    return descriptor_for(CreateFileW(name.c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr),
                          name);
}

int create_output_file(const char* path)
{
    const std::wstring name = widened(path);
    int fd = -1;
    _doserrno = 0;
    const int error = _wsopen_s(&fd, name.c_str(), _O_WRONLY | _O_CREAT | _O_BINARY, _SH_DENYNO, _S_IREAD | _S_IWRITE);
    return opened(error, fd, name);
}

// Which file the handle is open on. Wine cannot read the volume of a handle
// that a program was started with, only the file's number: the identity is
// then known without its volume.
static std::optional<file_identity> identity_of(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION information;
    if (GetFileInformationByHandle(handle, &information))
        return file_identity{information.dwVolumeSerialNumber,
                             std::uint64_t{information.nFileIndexHigh} << 32 | information.nFileIndexLow, true};
    FILE_ID_INFO id;
    if (!GetFileInformationByHandleEx(handle, FileIdInfo, &id, sizeof id))
        return std::nullopt;
    std::uint64_t index = 0;
    for (int i = 7; i >= 0; --i)
        index = index << 8 | id.FileId.Identifier[i];
    return file_identity{0, index, false};
}

// Whether the handle is open on a folder. Wine gives a program that was
// started with a standard stream closed the working folder in its place,
// which no Windows program could be given.
static bool is_folder(HANDLE handle)
{
    FILE_BASIC_INFO basic;
    return GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) &&
           (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Whether the folder open as `handle` is the working folder, which Wine
// gives in place of a closed stream: its file number is the same.
static bool is_working_folder(HANDLE handle)
{
    const HANDLE working =
        CreateFileW(L".", FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (working == INVALID_HANDLE_VALUE)
        return true;
    const std::optional<file_identity> stream = identity_of(handle);
    const std::optional<file_identity> folder = identity_of(working);
    CloseHandle(working);
    return !stream || !folder || stream->index == folder->index;
}

// The standard stream `fd` in binary mode, or -1 with EBADF when it is
// closed, or EISDIR when it is another folder, which cannot be read.
static int standard_stream(int fd)
{
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (handle != INVALID_HANDLE_VALUE && is_folder(handle)) {
        errno = is_working_folder(handle) ? EBADF : EISDIR;
        return -1;
    }
    if (handle == INVALID_HANDLE_VALUE || _setmode(fd, _O_BINARY) == -1) {
        errno = EBADF;
        return -1;
    }
    return fd;
}

int standard_input()
{
    return standard_stream(0);
}

int standard_output()
{
    return standard_stream(1);
}

int duplicate_descriptor(int fd)
{
    const int copy = _dup(fd);
    if (copy >= 0)
        _setmode(copy, _O_BINARY);
    return copy;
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
    facts.identity = identity_of(handle);
    FILE_BASIC_INFO basic;
    if (GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)) {
        facts.modified = static_cast<std::uint64_t>(basic.LastWriteTime.QuadPart);
        facts.changed = static_cast<std::uint64_t>(basic.ChangeTime.QuadPart);
    }
    return facts;
}

std::optional<file_facts> describe_named_file(const char*)
{
    errno = ENOENT;
    return std::nullopt;
}

std::size_t prepare_output(int, const file_facts&)
{
    return 0;
}

long read_some(int fd, char* buffer, std::size_t size)
{
    _doserrno = 0;
    const int got = _read(fd, buffer, static_cast<unsigned>(size < INT_MAX ? size : INT_MAX));
    if (got < 0)
        errno = runtime_error(errno);
    return got;
}

// Through the system's own call: the C runtime takes a write that the
// system cut short (as when a pipe's reader goes away) for a failure with
// no reason, and the next one would tell the reason.
long write_some(int fd, const char* buffer, std::size_t size)
{
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    DWORD written = 0;
    if (handle != INVALID_HANDLE_VALUE &&
        WriteFile(handle, buffer, static_cast<DWORD>(size < INT_MAX ? size : INT_MAX), &written, nullptr))
        return static_cast<long>(written);
    errno = handle == INVALID_HANDLE_VALUE ? EBADF : errno_for(GetLastError());
    return -1;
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

bool rewind_file(int fd)
{
    return _lseeki64(fd, 0, SEEK_SET) == 0;
}

// The system names the file that a path leads to, its links followed, as an
// extended path (\\?\C:\...). A path that leads to no file yet is taken as given.
std::string followed_links(const char* path)
{
    const HANDLE handle = CreateFileW(widened(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return path;
    std::wstring name(MAX_PATH, L'\0');
    DWORD size = GetFinalPathNameByHandleW(handle, name.data(), static_cast<DWORD>(name.size()), FILE_NAME_NORMALIZED);
    if (size >= name.size()) {
        name.resize(size);
        size = GetFinalPathNameByHandleW(handle, name.data(), static_cast<DWORD>(name.size()), FILE_NAME_NORMALIZED);
    }
    CloseHandle(handle);
    if (size == 0 || size >= name.size())
        return path;
    return wtf8_from_utf16(std::u16string(name.begin(), name.begin() + size));
}

bool others_let_it_be_replaced(const std::string& file)
{
    const HANDLE handle =
        CreateFileW(widened(file).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return GetLastError() != ERROR_SHARING_VIOLATION;
    CloseHandle(handle);
    return true;
}

// Windows makes no files without a name: every new file beside an output is named.
int make_unnamed_file(const std::string&, const file_facts*, int&)
{
    errno = ENOTSUP;
    return -1;
}

// Whether the file open as `handle` is to be deleted once closed.
static bool mark_for_deletion(HANDLE handle, bool deleted)
{
    FILE_DISPOSITION_INFO disposition{deleted};
    if (SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition))
        return true;
    errno = errno_for(GetLastError());
    return false;
}

// Shared for deletion, so that the file can be removed by name while it is
// open, as when the program is stopped, and marked to be deleted when it is
// closed, which the system does for a process that is killed. A file system
// that refuses the mark leaves the file to the stop's clean-up.
int make_named_file(const std::string& name, const file_facts*)
{
    const std::wstring wide = widened(name);
    const HANDLE handle =
        CreateFileW(wide.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE)
        mark_for_deletion(handle, true);
    return descriptor_for(handle, wide);
}

bool close_named_file(int fd, bool keep)
{
    const bool kept = !keep || mark_for_deletion(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), false);
    const int error = errno;
    const bool closed = close_file(fd);
    if (!kept)
        errno = error;
    return kept && closed;
}

bool link_unnamed_file(int, const std::string&)
{
    errno = ENOTSUP;
    return false;
}

bool replace_file(const std::string& from, const std::string& to, bool)
{
    if (MoveFileExW(widened(from).c_str(), widened(to).c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    errno = errno_for(GetLastError());
    return false;
}

void remove_file(const std::string& path)
{
    _wunlink(widened(path).c_str());
}

bool truncate_to_nothing(int fd)
{
    errno = _chsize_s(fd, 0);
    return errno == 0;
}

void empty_file(const std::string& path)
{
    int fd = -1;
    if (_wsopen_s(&fd, widened(path).c_str(), _O_WRONLY | _O_TRUNC | _O_BINARY, _SH_DENYNO, 0) == 0)
        _close(fd);
}

unsigned long long process_number()
{
    return GetCurrentProcessId();
}
