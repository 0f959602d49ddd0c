/* Compares the arrays that the C program and the libraries declare with
   their files in the folder named by the argument: declared_check_c <folder> */
#include "parent_arrays.h"

/* Each array has the element type it was declared with. */
/* Laid out by hand: clang-format would space the colons of _Generic as labels. */
/* clang-format off */
_Static_assert(_Generic(&text[0], const char*: 1, default: 0), "text is not const char");
_Static_assert(_Generic(&bytes[0], const unsigned char*: 1, default: 0), "bytes is not const unsigned char");
_Static_assert(_Generic(&text_size, const size_t*: 1, default: 0), "text_size is not const size_t");
/* clang-format on */

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    return compare_parent_arrays(argv[1]);
}
