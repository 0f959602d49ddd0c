/* Compares the arrays of the installed libraries with their files in the
   folder named by the argument: declared_consumer <folder> */
#include "aligned.h"
#include "compare_arrays.h"
#include "every_byte.h"
#include "static_library.h"
#include "two_aligned.h"
#ifdef DECLARED_SHARED
#include "shared_jpeg.h"
#include "shared_library.h"
#endif

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const struct declared_array arrays[] = {
        {"every_byte.bin", every_byte, every_byte_size, 1, 1},
        {"thirteen_bytes.bin", aligned, aligned_size, 0, 64},
        {"jpeg_start.bin", two_aligned, two_aligned_size, 0, 2},
#ifdef DECLARED_SHARED
        {"jpeg_start.bin", shared_jpeg, shared_jpeg_size, 0, 1},
#endif
    };
    if (static_library_bytes() != aligned_size + every_byte_size)
        return 1;
#ifdef DECLARED_SHARED
    if (shared_library_first_byte() != shared_jpeg[0])
        return 1;
#endif
    return compare_arrays(argv[1], arrays, sizeof arrays / sizeof arrays[0]);
}
