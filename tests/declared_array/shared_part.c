/* A part of the shared library, built as an object library of hidden
   visibility: the library must export the part's array, which its
   consumers use through the part's header. */
#include "shared_part.h"

size_t shared_part_bytes(void);

size_t shared_part_bytes(void)
{
    return shared_part_size;
}
