/* Each array holds exactly the bytes of its file in the folder named by the
   argument: cross_parent_check <folder> */
#include "arrays.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int matches_file(const char* folder, const struct embedded_array* array)
{
    char path[4096];
    snprintf(path, sizeof path, "%s/%s.bin", folder, array->name);
    FILE* file = fopen(path, "rb");
    if (file == NULL) {
        fprintf(stderr, "%s: cannot be opened\n", path);
        return 0;
    }
    /* One byte more than the array, so that a longer file shows: for 13 bytes it asks for 14, and
       a file of 14 or more gives 14, not 13. */
    unsigned char* bytes = malloc(array->size + 1);
    const size_t got = fread(bytes, 1, array->size + 1, file);
    fclose(file);
    /* The sizes are compared first, so memcmp never reads past the array. */
    const int same = got == array->size && memcmp(bytes, array->bytes, got) == 0;
    if (!same)
        fprintf(stderr, "%s: the array (%zu bytes) differs from the file (%zu bytes)\n", path, array->size, got);
    free(bytes);
    return same;
}

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    int mismatches = 0;
    /* Goes on after a mismatch, so that one run reports each array that differs. */
    for (size_t i = 0; i < embedded_array_count; ++i)
        mismatches += !matches_file(argv[1], embedded_arrays[i]);
    return mismatches == 0 ? 0 : 1;
}
