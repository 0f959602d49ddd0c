#ifndef HEXINIT_CONSOLE_TEXT_H
#define HEXINIT_CONSOLE_TEXT_H

#include <cstdio>
#include <string>

// Writes text to standard output or standard error. On Windows a console is
// written through its wide output, so that every name shows as typed; a file
// or a pipe is given the UTF-8, in text mode (CR LF).
bool write_text(std::FILE* stream, const std::string& text);

#endif
