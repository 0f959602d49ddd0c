/* An object library whose array its consumers use through its header. */
#include "two_aligned.h"

size_t object_library_size(void);

size_t object_library_size(void)
{
    return two_aligned_size;
}
