#ifndef HEXINIT_DECLARED_STATIC_LIBRARY_H
#define HEXINIT_DECLARED_STATIC_LIBRARY_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The sizes of two of its arrays, added up. */
size_t static_library_bytes(void);

#ifdef __cplusplus
}
#endif

#endif
