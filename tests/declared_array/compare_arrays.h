/* Compares declared arrays with their files: the bytes and the size, the 0
   after them where one is asked for, and the array's alignment. Valid C and
   C++, for the programs of both. */
#ifndef HEXINIT_DECLARED_COMPARE_ARRAYS_H
#define HEXINIT_DECLARED_COMPARE_ARRAYS_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct declared_array {
    const char* file;
    const void* bytes;
    size_t size;
    int nul_terminated;
    size_t alignment;
};

/* Whether <array> holds exactly the bytes of <file> in <folder>, with the
   0 and the alignment it was declared with; says how it differs if not. */
static int same_as_file(const char* folder, const struct declared_array* array)
{
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", folder, array->file);
    FILE* file = fopen(path, "rb");
    if (file == NULL) {
        fprintf(stderr, "%s: cannot be opened\n", path);
        return 0;
    }
    unsigned char* expected = (unsigned char*)malloc(array->size + 1);
    const size_t got = fread(expected, 1, array->size + 1, file);
    fclose(file);
    const unsigned char* bytes = (const unsigned char*)array->bytes;
    int same = got == array->size && memcmp(bytes, expected, got) == 0;
    free(expected);
    if (!same)
        fprintf(stderr, "%s: the array (%zu bytes) differs from the file (%zu bytes)\n", path, array->size, got);
    if (array->nul_terminated && bytes[array->size] != 0) {
        fprintf(stderr, "%s: the array has no 0 after its %zu bytes\n", path, array->size);
        same = 0;
    }
    if ((uintptr_t)bytes % array->alignment != 0) {
        fprintf(stderr, "%s: the array is not aligned to %zu\n", path, array->alignment);
        same = 0;
    }
    return same;
}

/* Compares each of <count> arrays, and gives the program's exit status. */
static int compare_arrays(const char* folder, const struct declared_array* arrays, size_t count)
{
    int mismatches = 0;
    for (size_t i = 0; i < count; ++i)
        mismatches += !same_as_file(folder, &arrays[i]);
    return mismatches == 0 ? 0 : 1;
}

#endif
