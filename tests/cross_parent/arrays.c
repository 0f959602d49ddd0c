/* Each array is in a section of its own, .embedded.<name>, and its size,
   as a 32-bit unsigned integer, in .embedded.<name>.size: object formats
   pad sections, and the size says where the array ends. */
#include "arrays.h"

#define EMBEDDED(name) __attribute__((section(".embedded." name)))

EMBEDDED("one_byte") const unsigned char one_byte[] =
#include "one_byte.inc"
;
EMBEDDED("one_byte.size") const unsigned int one_byte_size = sizeof one_byte;

EMBEDDED("thirteen_bytes") const unsigned char thirteen_bytes[] =
#include "thirteen_bytes.inc"
;
EMBEDDED("thirteen_bytes.size") const unsigned int thirteen_bytes_size = sizeof thirteen_bytes;

EMBEDDED("every_byte") const unsigned char every_byte[] =
#include "every_byte.inc"
;
EMBEDDED("every_byte.size") const unsigned int every_byte_size = sizeof every_byte;

/* Its first byte is above 0x7f, as a JPEG file's is. */
EMBEDDED("jpeg_start") const unsigned char jpeg_start[] =
#include "jpeg_start.inc"
;
EMBEDDED("jpeg_start.size") const unsigned int jpeg_start_size = sizeof jpeg_start;

const struct embedded_array embedded_arrays[] = {
    {"one_byte", one_byte, sizeof one_byte},
    {"thirteen_bytes", thirteen_bytes, sizeof thirteen_bytes},
    {"every_byte", every_byte, sizeof every_byte},
    {"jpeg_start", jpeg_start, sizeof jpeg_start},
};
const size_t embedded_array_count = sizeof embedded_arrays / sizeof embedded_arrays[0];
