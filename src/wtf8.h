#ifndef HEXINIT_WTF8_H
#define HEXINIT_WTF8_H

// Windows holds names in UTF-16, and they may hold half of a surrogate pair,
// which UTF-8 cannot. The program keeps names in WTF-8: UTF-8 that writes
// such a half as UTF-8 would write its code point, so that every name goes
// both ways unchanged. Portable code, for Windows' names.

#include <string>

std::string wtf8_from_utf16(const std::u16string& units);

// What cannot be read (bytes that are not WTF-8) becomes U+FFFD.
std::u16string utf16_from_wtf8(const std::string& text);

#endif
