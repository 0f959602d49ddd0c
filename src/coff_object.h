#ifndef HEXINIT_COFF_OBJECT_H
#define HEXINIT_COFF_OBJECT_H

// A COFF object file that defines a read-only array of bytes and its size,
// as a C compiler for Windows would: `NAME` and `NAME_size` (a size_t), each
// an external symbol in a COMDAT section of its own, so that a linker's
// /OPT:REF (or --gc-sections) drops what nothing uses, and a second
// definition of either is a link error. MSVC's link.exe, lld-link and
// MinGW's ld link it alike.
//
// The object is written around the array's bytes: `head`, the bytes, then
// `tail`, so that a file of any size is copied through in blocks.

#include <cstdint>
#include <optional>
#include <string>

enum class coff_machine { x64, x86, arm64 };

// The machine that `name` (x64, x86 or arm64) names.
std::optional<coff_machine> coff_machine_named(const std::string& name);

// The largest ALIGNMENT a COFF section can ask for.
constexpr std::uint32_t largest_coff_alignment = 8192;

struct coff_array {
    coff_machine machine = coff_machine::x64;
    std::string name;             // the C name; x86 spells its symbols with a leading _
    std::string section;          // the array's section; empty: .rdata$NAME
    std::uint32_t alignment = 1;  // a power of two, at most largest_coff_alignment
    bool nul_terminated = false;  // a 0 after the bytes, which the size does not count
    bool exported = false;        // a DLL's: exported by the linker directives in .drectve
    bool for_gnu_ld = false;      // the directives as GNU ld (MinGW, Cygwin) reads them: by C names
};

struct coff_object {
    std::string head;  // the headers, the size and the directives, up to the array's bytes
    std::string tail;  // what follows the bytes: their 0, the symbol table and the string table
};

// The object around an array of `size` bytes, or nothing where it would
// not fit the format's 32-bit file offsets (about 4 GiB).
std::optional<coff_object> coff_object_around(const coff_array& array, std::uint64_t size);

#endif
