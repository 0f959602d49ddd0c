/* A shared library whose table its programs use. */
#include "shared_library.h"

#include "assets.h"

size_t shared_library_files(void)
{
    return assets_count;
}
