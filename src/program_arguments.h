#ifndef HEXINIT_PROGRAM_ARGUMENTS_H
#define HEXINIT_PROGRAM_ARGUMENTS_H

#include <string>
#include <vector>

// The characters of the arguments that the program's entry takes: on
// Windows those of UTF-16, as the system holds them (its entry is wmain).
#ifdef _WIN32
using argument_char = wchar_t;
#else
using argument_char = char;
#endif

// The program's arguments, entry 0 the name it was started by. On Windows
// they are kept in WTF-8 (see wtf8.h), in which the file calls take names;
// elsewhere they are the bytes as given.
std::vector<std::string> program_arguments(int argc, argument_char* argv[]);

#endif
