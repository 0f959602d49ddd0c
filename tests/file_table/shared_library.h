/* The shared library's own function: the number of its files. */
#ifndef HEXINIT_FILE_TABLE_SHARED_LIBRARY_H
#define HEXINIT_FILE_TABLE_SHARED_LIBRARY_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

size_t shared_library_files(void);

#ifdef __cplusplus
}
#endif

#endif
