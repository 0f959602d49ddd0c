/* A shared library whose table its programs use. */
#include "assets.h"

size_t shared_library_files(void);

size_t shared_library_files(void)
{
    return assets_count;
}
