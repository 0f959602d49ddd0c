/* The .inc files of this folder hold its own files, not the one of the same
   name in the folder above, each the file of its own folder. */
#include <stdio.h>
#include <string.h>

/* Each list's semicolon stands on a line of its own, after the #include,
   as users write it; clang-format would indent it. */
/* clang-format off */
static const unsigned char thirteen_bytes[] =
#include THIRTEEN_BYTES_INC
;
static const unsigned char every_byte[] =
#include EVERY_BYTE_INC
;
#ifdef OWN_SOURCE
static const unsigned char own_source[] =
#include "own_source.inc"
;
#endif
/* clang-format on */

static int matches_file(const char* path, const unsigned char* array, size_t size)
{
    unsigned char bytes[8192];
    FILE* file = fopen(path, "rb");
    if (file == NULL)
        return 0;
    const size_t got = fread(bytes, 1, sizeof bytes, file);
    fclose(file);
    if (got != size || memcmp(bytes, array, got) != 0) {
        fprintf(stderr, "the array of %s (%zu bytes) differs from the file (%zu bytes)\n", path, size, got);
        return 0;
    }
    return 1;
}

int main(void)
{
    int same = matches_file(DATA_FOLDER "/thirteen_bytes.bin", thirteen_bytes, sizeof thirteen_bytes) &
               matches_file(DATA_FOLDER "/every_byte.bin", every_byte, sizeof every_byte);
#ifdef OWN_SOURCE
    same &= matches_file(OWN_SOURCE, own_source, sizeof own_source);
#endif
    return same ? 0 : 1;
}
