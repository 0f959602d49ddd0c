/* The .inc of this folder holds its own file, not the one of the same name
   in the folder above. */
#include <stdio.h>
#include <string.h>

static const unsigned char thirteen_bytes[] =
#include "one_byte.inc"
;

int main(void)
{
    unsigned char bytes[sizeof thirteen_bytes + 1];
    FILE* file = fopen(DATA_FOLDER "/thirteen_bytes.bin", "rb");
    if (file == NULL)
        return 1;
    const size_t got = fread(bytes, 1, sizeof bytes, file);
    fclose(file);
    if (got != sizeof thirteen_bytes || memcmp(bytes, thirteen_bytes, got) != 0) {
        fprintf(stderr, "same_name/c/one_byte.inc (%zu bytes) differs from thirteen_bytes.bin (%zu bytes)\n",
                sizeof thirteen_bytes, got);
        return 1;
    }
    return 0;
}
