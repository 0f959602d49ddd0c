#ifndef HEXINIT_DECLARED_SHARED_LIBRARY_H
#define HEXINIT_DECLARED_SHARED_LIBRARY_H

#include <stddef.h>

/* The library marks its function exported, as libraries built with hidden
   visibility do: a DLL then exports nothing else that it does not mark. */
#if defined(_WIN32)
#ifdef DECLARED_SHARED_BUILDING
#define DECLARED_SHARED_API __declspec(dllexport)
#else
#define DECLARED_SHARED_API __declspec(dllimport)
#endif
#else
#define DECLARED_SHARED_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The first byte of its array, as the library reads it. */
DECLARED_SHARED_API size_t shared_library_first_byte(void);

#ifdef __cplusplus
}
#endif

#endif
