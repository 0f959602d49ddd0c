/* Writes the array blob, which hexinit-embed's COFF object defines, to
   standard output, through kernel32 alone: there is no C runtime. */
#include "blob.h"

__declspec(dllimport) void* __stdcall GetStdHandle(unsigned long handle);
__declspec(dllimport) int __stdcall WriteFile(void* file, const void* bytes, unsigned long size, unsigned long* written,
                                              void* overlapped);
__declspec(dllimport) void __stdcall ExitProcess(unsigned int status);

void check_start(void)
{
    unsigned long written = 0;
    int wrote = WriteFile(GetStdHandle((unsigned long)-11), blob, (unsigned long)blob_size, &written, 0);
    ExitProcess(wrote && written == blob_size ? 0 : 1);
}
