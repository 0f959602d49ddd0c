#ifndef HEXINIT_SHA1_H
#define HEXINIT_SHA1_H

#include <string>

// The SHA-1 digest of `bytes` in lower-case hexadecimal, as CMake's
// string(SHA1) gives it: the file table names each file's array by the
// digest of its path, and hexinit-embed names it as the CMake function does.
std::string sha1_hex(const std::string& bytes);

#endif
