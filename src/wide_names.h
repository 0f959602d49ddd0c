#ifndef HEXINIT_WIDE_NAMES_H
#define HEXINIT_WIDE_NAMES_H

// On Windows, a name or a text as the wide calls take it. Every call that
// takes a name takes it wide: the narrow ones would pass it through the ANSI
// code page, which holds few of the characters a name can have.

#include "wtf8.h"

#include <string>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

inline std::wstring widened(const std::string& name)
{
    const std::u16string units = utf16_from_wtf8(name);
    return std::wstring(units.begin(), units.end());
}

#endif
