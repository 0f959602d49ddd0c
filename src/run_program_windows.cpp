/*
 * Joins the words into the single command line Windows takes, quoted so that the C runtime splits
 * it back into the same words, then starts the program with its output on NUL and waits for its
 * exit code.
 */
#include "run_program.h"

#include "wide_names.h"

#include <windows.h>

namespace {

// `word` quoted as the C runtime splits a command line: in quotation marks,
// with the backslashes before a quotation mark, and before the closing one,
// doubled.
std::wstring quoted_word(const std::wstring& word)
{
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : word) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are held back until the next character shows their meaning: before a
        // quotation mark, one becomes three, two for itself and one to escape the mark; before a
        // letter, one stays one.
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

}  // namespace

int run_program_quietly(const std::vector<std::string>& words)
{
    if (words.empty())
        return -1;
    std::wstring command_line;
    for (const std::string& word : words) {
        if (!command_line.empty())
            command_line += L' ';
        command_line += quoted_word(widened(word));
    }
    // TRUE makes the NUL handle inheritable; without it the child could not use it.
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    HANDLE discard =
        CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = discard;
    startup.hStdError = discard;
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write to the command line, so it gets the string's own buffer.
    const BOOL started =
        CreateProcessW(nullptr, &command_line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    // The child holds its own inherited handle by now.
    if (discard != INVALID_HANDLE_VALUE)
        CloseHandle(discard);
    if (!started)
        return -1;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    const BOOL known = GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return known ? static_cast<int>(status) : -1;
}
