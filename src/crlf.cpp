#include "crlf.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

char* expand_line_feeds(const char* text, std::size_t size, char* out)
{
    const char* const end = text + size;
#ifdef __SSE2__
    // Sixteen characters at a time, without calls into the C library (whose
    // memchr is a byte loop on some systems). Each store copies all sixteen,
    // but only those before the first line feed are kept: the next store
    // overwrites the rest. Stores stay within twice the text's size.
    const __m128i line_feed = _mm_set1_epi8('\n');
    while (end - text >= 16) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), chars);
        const int line_feeds = _mm_movemask_epi8(_mm_cmpeq_epi8(chars, line_feed));
        if (line_feeds == 0) {
            text += 16;
            out += 16;
            continue;
        }
        const int before = __builtin_ctz(static_cast<unsigned>(line_feeds));
        out += before;
        *out++ = '\r';
        *out++ = '\n';
        text += before + 1;
    }
#endif
    for (; text < end; ++text) {
        if (*text == '\n')
            *out++ = '\r';
        *out++ = *text;
    }
    return out;
}
