// The stop clean-up on Windows: a console control handler, which the system
// runs in a thread of its own on Ctrl-C, Ctrl-Break and the closing of the
// console. It ends the program itself, with the status Windows gives a
// program that Ctrl-C ended.
#include "stop_cleanup.h"

#include "wide_names.h"

#include <io.h>
#include <windows.h>

namespace {

// Set before the thing they name exists; read by the handler alone. The new
// file is shared for deletion, so that it can be removed while open.
std::wstring file_to_remove;
volatile LONG file_to_empty = -1;
volatile LONG armed = 0;

BOOL WINAPI clean_up_and_stop(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
        return FALSE;
    if (armed != 0) {
        if (!file_to_remove.empty())
            DeleteFileW(file_to_remove.c_str());
        if (file_to_empty >= 0)
            _chsize_s(file_to_empty, 0);
    }
    ExitProcess(STATUS_CONTROL_C_EXIT);
}

void handle_stop_events()
{
    static bool installed = false;
    if (!installed)
        installed = SetConsoleCtrlHandler(clean_up_and_stop, TRUE) != 0;
}

}  // namespace

bool remove_if_stopped(const std::string& path)
{
    handle_stop_events();
    armed = 0;
    file_to_remove = widened(path);
    armed = 1;
    return true;
}

void empty_if_stopped(int fd)
{
    handle_stop_events();
    file_to_empty = fd;
    armed = 1;
}

void disarm_stop_cleanup()
{
    armed = 0;
    file_to_remove.clear();
    file_to_empty = -1;
}
