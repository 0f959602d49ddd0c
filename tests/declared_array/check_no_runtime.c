/* The C program of the parent, for Windows without the C runtime, as the
   MSVC ABI builds it here with no SDK: three calls of kernel32 only. It
   writes each array that it and the libraries declare to standard output,
   as its size in 8 bytes and then its bytes, in the order of
   compare_parent_arrays, for the test to compare with the files; it ends
   with status 1 where an array lacks the 0 or the alignment it was
   declared with, or the libraries see other sizes or bytes. */
#include "aligned.h"
#include "assets/text.h"
#include "bytes.h"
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

__declspec(dllimport) void* __stdcall GetStdHandle(unsigned long handle);
__declspec(dllimport) int __stdcall WriteFile(void* file, const void* bytes, unsigned long size, unsigned long* written,
                                              void* overlapped);
__declspec(dllimport) __declspec(noreturn) void __stdcall ExitProcess(unsigned int status);

#define STANDARD_OUTPUT ((unsigned long)-11)

static int write_all(const unsigned char* bytes, size_t size)
{
    while (size > 0) {
        unsigned long written = 0;
        const unsigned long piece = size > 65536 ? 65536 : (unsigned long)size;
        if (!WriteFile(GetStdHandle(STANDARD_OUTPUT), bytes, piece, &written, 0) || written == 0)
            return 0;
        bytes += written;
        size -= written;
    }
    return 1;
}

/* Writes the size and the bytes of one array; 0 where it lacks its 0 or
   its alignment. */
static int put_array(const void* array, size_t size, int nul_terminated, size_t alignment)
{
    const unsigned char* bytes = (const unsigned char*)array;
    unsigned char size_bytes[8];
    unsigned long long value = size;
    for (int i = 0; i < 8; ++i, value >>= 8)
        size_bytes[i] = (unsigned char)(value & 0xff);
    const int written = write_all(size_bytes, 8) && write_all(bytes, size);
    const int terminated = !nul_terminated || bytes[size] == 0;
    return written && terminated && (size_t)bytes % alignment == 0;
}

void declared_check_start(void)
{
    int right = put_array(empty, empty_size, 0, 1);
    right &= put_array(every_byte, every_byte_size, 1, 1);
    right &= put_array(aligned, aligned_size, 0, 64);
    right &= put_array(placed, placed_size, 0, 1);
    right &= put_array(made, made_size, 0, 1);
    right &= put_array(made_again, made_again_size, 0, 1);
    right &= put_array(odd_path, odd_path_size, 0, 1);
    right &= put_array(two_aligned, two_aligned_size, 0, 2);
    right &= put_array(text, text_size, 1, 1);
    right &= put_array(bytes, bytes_size, 0, 1);
#ifdef DECLARED_SHARED
    right &= put_array(shared_jpeg, shared_jpeg_size, 0, 1);
    right &= shared_library_first_byte() == shared_jpeg[0];
#endif
#ifdef DECLARED_SHARED_LIST
    right &= put_array(shared_listed, shared_listed_size, 0, 1);
#endif
    right &= static_library_bytes() == aligned_size + every_byte_size;
    ExitProcess(right ? 0 : 1);
}
