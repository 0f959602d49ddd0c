#ifndef HEXINIT_LINE_ENCODERS_X86_H
#define HEXINIT_LINE_ENCODERS_X86_H

// The line encoders for x86 processors with SSSE3 or with AVX2, built for
// those instructions whatever the compiler targets: callers first check that
// the processor has them.

#include "line_encoders.h"

#include <cstddef>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define HEXINIT_HAVE_X86_SIMD 1

char* encode_lines_ssse3(const unsigned char* bytes, std::size_t lines, line_end end, char* text);
char* encode_lines_avx2(const unsigned char* bytes, std::size_t lines, line_end end, char* text);

#endif

#endif
