// Run under Wine by the Windows tests: what the Windows system layer does
// where the program cannot be brought to show it from outside, as the names
// it gives new files cannot be known beforehand.
//   windows_files_driver make-named NAME   makes the new file NAME as the
//                                          program makes one beside an output
//   windows_files_driver close-console NAME  writes NAME in place as the
//                                          program would, then gets the event
//                                          of the console's closing, which
//                                          Wine does not send
//   windows_files_driver hold NAME         opens NAME sharing nothing with
//                                          other programs, says "held", and
//                                          keeps it open until its standard
//                                          input ends
#include "stop_cleanup.h"
#include "system_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <windows.h>

namespace {

// The system runs the console's control handlers through this routine of
// its own, in a thread it starts for the event.
int console_closed(const char* name)
{
    const int fd = open_existing_output(name);
    if (fd < 0 || write_some(fd, "part of a list", 14) != 14)
        return 1;
    empty_if_stopped(fd);
    const auto routine = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernelbase.dll"), "CtrlRoutine")));
    if (routine == nullptr)
        return 1;
    const HANDLE thread = CreateThread(nullptr, 0, routine,
                                       reinterpret_cast<void*>(static_cast<ULONG_PTR>(CTRL_CLOSE_EVENT)), 0, nullptr);
    WaitForSingleObject(thread, 10000);
    return 3;  // the handler ends the process before
}

// Holds the file as a program that opens it without sharing does.
int held(const char* name)
{
    const HANDLE file = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    std::puts("held");
    std::fflush(stdout);
    char ignored[64];
    DWORD got = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), ignored, sizeof ignored, &got, nullptr) && got > 0) {
    }
    CloseHandle(file);
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    const bool known = argc == 3 && (std::strcmp(argv[1], "make-named") == 0 ||
                                     std::strcmp(argv[1], "close-console") == 0 || std::strcmp(argv[1], "hold") == 0);
    if (!known) {
        std::fputs("usage: windows_files_driver make-named|close-console|hold NAME\n", stderr);
        return 1;
    }
    if (std::strcmp(argv[1], "close-console") == 0)
        return console_closed(argv[2]);
    if (std::strcmp(argv[1], "hold") == 0)
        return held(argv[2]);
    const int fd = make_named_file(argv[2], nullptr);
    if (fd < 0) {
        std::printf("refused: %s\n", error_text(errno).c_str());
        return 0;
    }
    const bool kept = close_named_file(fd, true);
    std::printf(kept ? "made\n" : "made, not kept\n");
    return 0;
}
