#ifndef HEXINIT_RUN_PROGRAM_H
#define HEXINIT_RUN_PROGRAM_H

// Runs a program, as hexinit-embed runs the compiler it probes: each
// system's way in a file of its own (run_program_posix.cpp,
// run_program_windows.cpp). The words are handed over as they are, through
// no shell.

#include <string>
#include <vector>

// Runs `words` (the program, found on the PATH where it names no folder,
// and its arguments) with its standard output and error discarded, and
// waits for it: its exit status, or -1 where it could not be started or
// did not end by exiting.
int run_program_quietly(const std::vector<std::string>& words);

#endif
