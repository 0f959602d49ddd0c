/* Each array, declared from an .inc of hexinit_add_array, holds exactly its
   file's bytes. */
#include "embedded_arrays.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int matches_file(const char* path, const unsigned char* array, size_t size)
{
    FILE* file = fopen(path, "rb");
    if (file == NULL) {
        fprintf(stderr, "%s: cannot be opened\n", path);
        return 0;
    }
    /* Room for one byte past the array lets a longer file show: against 13 array bytes, a 14-byte
       file gives got == 14 and fails. */
    unsigned char* bytes = malloc(size + 1);
    const size_t got = fread(bytes, 1, size + 1, file);
    fclose(file);
    /* Sizes are compared first, so memcmp sees only bytes that fread filled. */
    const int same = got == size && memcmp(bytes, array, size) == 0;
    if (!same)
        fprintf(stderr, "%s: the array (%zu bytes) differs from the file (%zu bytes)\n", path, size, got);
    free(bytes);
    return same;
}

int main(void)
{
    /* Counting instead of stopping lets one run report each array that differs. */
    int mismatches = 0;
    for (size_t i = 0; i < sizeof embedded_arrays / sizeof embedded_arrays[0]; ++i)
        mismatches += !matches_file(embedded_arrays[i].path, embedded_arrays[i].bytes, embedded_arrays[i].size);
    return mismatches == 0 ? 0 : 1;
}
