/* The arrays that the parent project's programs and libraries declare, and
   their comparison with the files they were made from. Valid C and C++, for
   the programs of both. */
#ifndef HEXINIT_DECLARED_PARENT_ARRAYS_H
#define HEXINIT_DECLARED_PARENT_ARRAYS_H

#include "aligned.h"
#include "assets/text.h"
#include "bytes.h"
#include "compare_arrays.h"
#include "empty.h"
#include "every_byte.h"
#include "made.h"
#include "made_again.h"
#include "odd_path.h"
#include "placed.h"
#include "static_library.h"
#include "two_aligned.h"
#ifdef DECLARED_SHARED
#include "shared_jpeg.h"
#include "shared_library.h"
#endif
#ifdef DECLARED_SHARED_LIST
#include "shared_listed.h"
#endif
#ifdef DECLARED_SHARED_PART
#include "shared_part.h"
#endif

/* 0 when every array holds its file's bytes, with the 0 and the alignment
   it was declared with, and the libraries see what they use. */
static int compare_parent_arrays(const char* folder)
{
    const struct declared_array arrays[] = {
        {"empty.bin", empty, empty_size, 0, 1},
        {"every_byte.bin", every_byte, every_byte_size, 1, 1},
        {"thirteen_bytes.bin", aligned, aligned_size, 0, 64},
        {"one_byte.bin", placed, placed_size, 0, 1},
        {"thirteen_bytes.bin", made, made_size, 0, 1},
        {"thirteen_bytes.bin", made_again, made_again_size, 0, 1},
        {"thirteen_bytes.bin", odd_path, odd_path_size, 0, 1},
        {"jpeg_start.bin", two_aligned, two_aligned_size, 0, 2},
        {"jpeg_start.bin", text, text_size, 1, 1},
        {"jpeg_start.bin", bytes, bytes_size, 0, 1},
#ifdef DECLARED_SHARED
        {"jpeg_start.bin", shared_jpeg, shared_jpeg_size, 0, 1},
#endif
#ifdef DECLARED_SHARED_LIST
        {"every_byte.bin", shared_listed, shared_listed_size, 0, 1},
#endif
#ifdef DECLARED_SHARED_PART
        {"thirteen_bytes.bin", shared_part, shared_part_size, 0, 1},
#endif
    };
    if (static_library_bytes() != aligned_size + every_byte_size)
        return 1;
#ifdef DECLARED_SHARED
    if (shared_library_first_byte() != shared_jpeg[0])
        return 1;
#endif
    return compare_arrays(folder, arrays, sizeof arrays / sizeof arrays[0]);
}

#endif
