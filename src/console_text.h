#ifndef HEXINIT_CONSOLE_TEXT_H
#define HEXINIT_CONSOLE_TEXT_H

#include <cstdio>
#include <string>

// Writes text to standard output or standard error. On Windows a console is
// written through its wide output, so that every name shows as typed; a file
// or a pipe is given the UTF-8, in text mode (CR LF).
bool write_text(std::FILE* stream, const std::string& text);

// A file name as a message of one line shows it: as it is, or, where it is
// empty or holds a control character (a line end, a tab, an escape that a
// terminal would act on), between double quotes, with those characters,
// quotes and backslashes escaped as in C.
std::string shown_name(const std::string& name);

#endif
