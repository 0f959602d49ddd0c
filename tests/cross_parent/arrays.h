/* The arrays of the parent, each with the name of its file. */
#ifndef HEXINIT_CROSS_PARENT_ARRAYS_H
#define HEXINIT_CROSS_PARENT_ARRAYS_H

#include <stddef.h>

struct embedded_array {
    const char* name;
    const unsigned char* bytes;
    size_t size;
};

extern const struct embedded_array embedded_arrays[];
extern const size_t embedded_array_count;

#endif
