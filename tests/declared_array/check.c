/* Compares the arrays that the C program and the libraries declare with
   their files in the folder named by the argument: declared_check_c <folder> */
#include "aligned.h"
#include "assets/text.h"
#include "bytes.h"
#include "compare_arrays.h"
#include "empty.h"
#include "every_byte.h"
#include "made.h"
#include "placed.h"
#include "static_library.h"
#ifdef DECLARED_SHARED
#include "shared_jpeg.h"
#endif

/* Each array has the element type it was declared with. */
_Static_assert(_Generic(&text[0], const char*: 1, default: 0), "text is not const char");
_Static_assert(_Generic(&bytes[0], const unsigned char*: 1, default: 0), "bytes is not const unsigned char");
_Static_assert(_Generic(&text_size, const size_t*: 1, default: 0), "text_size is not const size_t");

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const struct declared_array arrays[] = {
        {"empty.bin", empty, empty_size, 0, 1},
        {"every_byte.bin", every_byte, every_byte_size, 1, 1},
        {"thirteen_bytes.bin", aligned, aligned_size, 0, 64},
        {"one_byte.bin", placed, placed_size, 0, 1},
        {"thirteen_bytes.bin", made, made_size, 0, 1},
        {"jpeg_start.bin", text, text_size, 1, 1},
        {"jpeg_start.bin", bytes, bytes_size, 0, 1},
#ifdef DECLARED_SHARED
        {"jpeg_start.bin", shared_jpeg, shared_jpeg_size, 0, 1},
#endif
    };
    if (static_library_bytes() != aligned_size + every_byte_size)
        return 1;
    return compare_arrays(argv[1], arrays, sizeof arrays / sizeof arrays[0]);
}
