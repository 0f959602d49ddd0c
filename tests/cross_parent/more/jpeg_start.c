/* The array of the folder of its own, in its sections as those of arrays.c. */
#include "arrays.h"

/* Each list's semicolon stands on a line of its own, after the #include,
   as users write it; clang-format would indent it. */
/* clang-format off */
/* Its first byte is above 0x7f, as a JPEG file's is. */
EMBEDDED("jpeg_start") const unsigned char jpeg_start[] =
#include "jpeg_start.inc"
;
EMBEDDED("jpeg_start.size") const unsigned int jpeg_start_size = sizeof jpeg_start;
/* clang-format on */

const struct embedded_array jpeg_start_array = {"jpeg_start", jpeg_start, sizeof jpeg_start};
