/* The arrays of this folder, and the table of all of them. */
#include "arrays.h"

/* Each list's semicolon stands on a line of its own, after the #include,
   as users write it; clang-format would indent it. */
/* clang-format off */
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
/* clang-format on */

static const struct embedded_array one_byte_array = {"one_byte", one_byte, sizeof one_byte};
static const struct embedded_array thirteen_bytes_array = {"thirteen_bytes", thirteen_bytes, sizeof thirteen_bytes};
static const struct embedded_array every_byte_array = {"every_byte", every_byte, sizeof every_byte};

const struct embedded_array* const embedded_arrays[] = {&one_byte_array, &thirteen_bytes_array, &every_byte_array,
                                                        &jpeg_start_array};
const size_t embedded_array_count = sizeof embedded_arrays / sizeof embedded_arrays[0];
