/* A shared library that defines an array for its consumers. */
#define DECLARED_SHARED_BUILDING
#include "shared_library.h"

#include "shared_jpeg.h"

size_t shared_library_first_byte(void)
{
    return shared_jpeg_size > 0 ? shared_jpeg[0] : 0;
}
