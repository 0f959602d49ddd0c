#ifndef HEXINIT_TESTS_EMULATOR_H
#define HEXINIT_TESTS_EMULATOR_H

#include <string>
#include <vector>

// A cross build's programs cannot be started directly where the tests run:
// they are started through the build's emulator, qemu-user's. These say
// whether there is one, and what it is given.

bool programs_run_under_emulator();

// The command that runs a program under the emulator (the program's path and
// its arguments after entry 0 follow it), or nothing where programs run on
// their own. `arguments` is the program's argument vector, entry 0 the name
// it is started by; `environment` holds NAME=value entries for the program's
// environment alone, as the emulator itself is a program for this machine,
// which LD_PRELOAD, for one, must not reach.
std::vector<std::string> emulator_command(const std::vector<std::string>& arguments,
                                          const std::vector<std::string>& environment);

#endif
