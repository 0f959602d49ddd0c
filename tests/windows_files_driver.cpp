// Run under Wine by the Windows tests: what the Windows system layer does
// where the program cannot be brought to show it from outside, as the names
// it gives new files cannot be known beforehand.
//   windows_files_driver make-named NAME   makes the new file NAME as the
//                                          program makes one beside an output
#include "system_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    if (argc != 3 || std::strcmp(argv[1], "make-named") != 0) {
        std::fputs("usage: windows_files_driver make-named NAME\n", stderr);
        return 1;
    }
    const int fd = make_named_file(argv[2], nullptr);
    if (fd < 0) {
        std::printf("refused: %s\n", error_text(errno).c_str());
        return 0;
    }
    const bool kept = close_named_file(fd, true);
    std::printf(kept ? "made\n" : "made, not kept\n");
    return 0;
}
