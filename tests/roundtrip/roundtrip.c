/* Each array, declared from an .inc of hexinit_add_array, holds exactly its
   file's bytes. */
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
/* Its first byte is above 0x7f, as a JPEG file's is. */
const unsigned char jpeg_start[] =
#include "jpeg_start.inc"
;
const unsigned char random_bytes[] =
#include "random.inc"
;
/* The same files through each route asked for by name. */
const unsigned char empty_by_list[] =
#include "empty_list.inc"
;
const unsigned char every_byte_by_list[] =
#include "every_byte_list.inc"
;
#ifdef ROUNDTRIP_EMBED
const unsigned char empty_by_embed[] =
#include "empty_embed.inc"
;
const unsigned char every_byte_by_embed[] =
#include "every_byte_embed.inc"
;
#endif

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
    int mismatches = 0;
    mismatches += !matches_file(DATA_FOLDER "/empty.bin", empty, sizeof empty);
    mismatches += !matches_file(DATA_FOLDER "/one_byte.bin", one_byte, sizeof one_byte);
    mismatches += !matches_file(DATA_FOLDER "/thirteen_bytes.bin", thirteen_bytes, sizeof thirteen_bytes);
    mismatches += !matches_file(DATA_FOLDER "/every_byte.bin", every_byte, sizeof every_byte);
    mismatches += !matches_file(DATA_FOLDER "/jpeg_start.bin", jpeg_start, sizeof jpeg_start);
    mismatches += !matches_file(RANDOM_FILE, random_bytes, sizeof random_bytes);
    mismatches += !matches_file(DATA_FOLDER "/empty.bin", empty_by_list, sizeof empty_by_list);
    mismatches += !matches_file(DATA_FOLDER "/every_byte.bin", every_byte_by_list, sizeof every_byte_by_list);
#ifdef ROUNDTRIP_EMBED
    mismatches += !matches_file(DATA_FOLDER "/empty.bin", empty_by_embed, sizeof empty_by_embed);
    mismatches += !matches_file(DATA_FOLDER "/every_byte.bin", every_byte_by_embed, sizeof every_byte_by_embed);
#endif
    return mismatches == 0 ? 0 : 1;
}
