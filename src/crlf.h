#ifndef HEXINIT_CRLF_H
#define HEXINIT_CRLF_H

#include <cstddef>

// Copies `size` characters of text from `text` to `out`, each line feed
// preceded by a carriage return, and returns the end of what it wrote (at
// most twice `size` characters).
char* expand_line_feeds(const char* text, std::size_t size, char* out);

#endif
