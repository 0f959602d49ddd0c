// The stop clean-up on POSIX systems: a handler for the signals that stop
// the program, unless the program was started with them ignored.
#include "stop_cleanup.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <unistd.h>

namespace {

// What the handler undoes: a signal may come at any time, so these are set
// before the thing they name exists, and read by the handler alone.
char file_to_remove[PATH_MAX];
volatile sig_atomic_t file_to_empty = -1;

extern "C" void clean_up_and_stop(int signal_number)
{
    if (file_to_remove[0] != '\0')
        unlink(file_to_remove);
    if (file_to_empty >= 0)
        (void)!ftruncate(file_to_empty, 0);
    signal(signal_number, SIG_DFL);
    raise(signal_number);
}

// Whether the system's own action for the signal ends the program: all but
// those that cannot be caught, and those that are ignored or stop the
// program for a while by default.
bool ends_the_program(int signal_number)
{
    for (const int other : {SIGKILL, SIGSTOP, SIGCHLD, SIGCONT, SIGURG, SIGWINCH, SIGTSTP, SIGTTIN, SIGTTOU}) {
        if (signal_number == other)
            return false;
    }
    return true;
}

// Each signal that would end the program gets the handler, unless the
// program was started with it ignored, or something else handles it (as the
// sanitizers' runtime does the faults): that is left as it was. What a
// signal does is read before the handler is installed, never put back after:
// a SIGHUP between the two would end a run started under nohup.
void handle_stop_signals()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    struct sigaction cleaning {};
    cleaning.sa_handler = clean_up_and_stop;
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
        struct sigaction current {};
        if (ends_the_program(signal_number) && sigaction(signal_number, nullptr, &current) == 0 &&
            current.sa_handler == SIG_DFL)
            sigaction(signal_number, &cleaning, nullptr);
    }
}

}  // namespace

bool remove_if_stopped(const std::string& path)
{
    if (path.size() >= sizeof file_to_remove) {
        errno = ENAMETOOLONG;
        return false;
    }
    handle_stop_signals();
    file_to_remove[path.copy(file_to_remove, path.size())] = '\0';
    return true;
}

void empty_if_stopped(int fd)
{
    handle_stop_signals();
    file_to_empty = fd;
}

void disarm_stop_cleanup()
{
    file_to_remove[0] = '\0';
    file_to_empty = -1;
}
