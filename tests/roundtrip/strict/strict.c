/* The array holds the file that starts above 0x7f. */
#include <stdio.h>
#include <string.h>

/* Each list's semicolon stands on a line of its own, after the #include,
   as users write it; clang-format would indent it. */
/* clang-format off */
static const unsigned char jpeg_start[] =
#include "jpeg_start.inc"
;
/* clang-format on */

int main(void)
{
    unsigned char bytes[sizeof jpeg_start + 1];
    FILE* file = fopen(DATA_FOLDER "/jpeg_start.bin", "rb");
    if (file == NULL)
        return 1;
    const size_t got = fread(bytes, 1, sizeof bytes, file);
    fclose(file);
    return got == sizeof jpeg_start && memcmp(bytes, jpeg_start, got) == 0 ? 0 : 1;
}
