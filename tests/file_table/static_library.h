/* The static library's own function: the number of its texts. */
#ifndef HEXINIT_FILE_TABLE_STATIC_LIBRARY_H
#define HEXINIT_FILE_TABLE_STATIC_LIBRARY_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

size_t static_library_texts(void);

#ifdef __cplusplus
}
#endif

#endif
