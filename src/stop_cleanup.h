#ifndef HEXINIT_STOP_CLEANUP_H
#define HEXINIT_STOP_CLEANUP_H

// What the program undoes when it is stopped from outside (Ctrl-C, the end of
// a build tool's run or of a terminal's session) while it writes a named
// output: the new file it made is removed, or the output it writes in place
// is emptied, and the program then ends as it would have without this.
// Armed for one file to remove and one to empty at most, and disarmed once
// they are done with.

#include <string>

// Removes the file `path` if the program is stopped. False, with errno,
// where that cannot be promised (a name too long to keep).
bool remove_if_stopped(const std::string& path);

// Empties the file open as `fd` if the program is stopped.
void empty_if_stopped(int fd);

// Undoes nothing more.
void disarm_stop_cleanup();

#endif
