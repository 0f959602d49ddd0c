/* The library's own use of its arrays, through their headers. */
#include "static_library.h"

#include "aligned.h"
#include "every_byte.h"

size_t static_library_bytes(void)
{
    return aligned_size + every_byte_size;
}
