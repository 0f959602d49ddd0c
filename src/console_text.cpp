/*
 * Sends text to standard output or error, as wide characters on a Windows console and as plain
 * bytes elsewhere, and escapes control characters in names to be shown.
 */
#include "console_text.h"

#include <algorithm>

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
    // GetConsoleMode fails for a file or a pipe, which then gets the bytes through the C stream.
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode))
        return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    const std::wstring wide = widened(text);
    DWORD written = 0;
    if (WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr))
        return true;
    // WriteConsoleW reports its failure through GetLastError, so errno is set here for a caller
    // that reads it.
    errno = EIO;
    return false;
}

#else

bool write_text(std::FILE* stream, const std::string& text)
{
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

#endif

std::string shown_name(const std::string& name)
{
    const auto is_control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; };
    // An empty name goes on to be shown as two quotes. A quote or backslash alone does not bring
    // on quoting.
    if (!name.empty() && std::none_of(name.begin(), name.end(), is_control))
        return name;
    std::string shown = "\"";
    for (const char c : name) {
        if (c == '"' || c == '\\') {
            shown += '\\';
            shown += c;
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (is_control(c)) {
            const char digits[] = "0123456789abcdef";
            shown += "\\x";
            // The high four bits, then the low four: byte 0x1b becomes \x1b.
            shown += digits[static_cast<unsigned char>(c) >> 4];
            shown += digits[c & 0xf];
        } else {
            shown += c;
        }
    }
    return shown + '"';
}
