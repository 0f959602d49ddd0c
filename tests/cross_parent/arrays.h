/* The arrays of the parent, each with the name of its file. Each array is
   in a section of its own, .embedded.<name>, and its size, as a 32-bit
   unsigned integer, in .embedded.<name>.size: object formats pad sections,
   and the size says where the array ends. */
#ifndef HEXINIT_CROSS_PARENT_ARRAYS_H
#define HEXINIT_CROSS_PARENT_ARRAYS_H

#include <stddef.h>

#define EMBEDDED(name) __attribute__((section(".embedded." name)))

struct embedded_array {
    const char* name;
    const unsigned char* bytes;
    size_t size;
};

extern const struct embedded_array* const embedded_arrays[];
extern const size_t embedded_array_count;
/* The one of the folder more/. */
extern const struct embedded_array jpeg_start_array;

#endif
