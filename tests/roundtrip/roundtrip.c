/* Each array, declared from hexinit's text, holds exactly its file's bytes. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* An empty list makes a zero-length array: a GNU extension that gcc and
   clang accept unless -Wpedantic is given. */
const unsigned char empty[] =
#include "empty.inc"
;
const unsigned char one_byte[] =
#include "one_byte.inc"
;
const unsigned char thirteen_bytes[] =
#include "thirteen_bytes.inc"
;
const unsigned char every_byte[] =
#include "every_byte.inc"
;
const unsigned char random_bytes[] =
#include "random.inc"
;

static int matches_file(const char* path, const unsigned char* array, size_t size)
{
    FILE* file = fopen(path, "rb");
    if (file == NULL) {
        fprintf(stderr, "%s: cannot be opened\n", path);
        return 0;
    }
    unsigned char* bytes = malloc(size + 1);
    const size_t got = fread(bytes, 1, size + 1, file);
    fclose(file);
    const int same = got == size && memcmp(bytes, array, size) == 0;
    if (!same)
        fprintf(stderr, "%s: the array (%zu bytes) differs from the file (%zu bytes)\n", path, size, got);
    free(bytes);
    return same;
}

int main(void)
{
    const int all_match = matches_file(DATA_FOLDER "/empty.bin", empty, sizeof empty) &
                          matches_file(DATA_FOLDER "/one_byte.bin", one_byte, sizeof one_byte) &
                          matches_file(DATA_FOLDER "/thirteen_bytes.bin", thirteen_bytes, sizeof thirteen_bytes) &
                          matches_file(DATA_FOLDER "/every_byte.bin", every_byte, sizeof every_byte) &
                          matches_file(RANDOM_FILE, random_bytes, sizeof random_bytes);
    return all_match ? 0 : 1;
}
