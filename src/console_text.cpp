#include "console_text.h"

#ifdef _WIN32

#include "wide_names.h"

#include <cerrno>
#include <windows.h>

bool write_text(std::FILE* stream, const std::string& text)
{
    // Asked of the system's own handle: a stream closed at start-up has no
    // descriptor in the C runtime to ask it of.
    const HANDLE handle = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode))
        return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    const std::wstring wide = widened(text);
    DWORD written = 0;
    if (WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr))
        return true;
    errno = EIO;
    return false;
}

#else

bool write_text(std::FILE* stream, const std::string& text)
{
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

#endif
