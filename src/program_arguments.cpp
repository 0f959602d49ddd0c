/*
 * Copies the entry's arguments into owned strings, converting each from UTF-16 on Windows.
 */
#include "program_arguments.h"

#ifdef _WIN32

#include "wtf8.h"

#include <cwchar>

std::vector<std::string> program_arguments(int argc, wchar_t* argv[])
{
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.push_back(wtf8_from_utf16(std::u16string(argv[i], argv[i] + std::wcslen(argv[i]))));
    return arguments;
}

#else

std::vector<std::string> program_arguments(int argc, char* argv[])
{
    // Each pointer constructs one string, so the range must stop before argv's closing null.
    return std::vector<std::string>(argv, argv + argc);
}

#endif
