#include "emulator.h"

#include <stdexcept>

namespace {

// The build's emulator and its options, as the build gives them.
const std::vector<std::string>& emulator()
{
#ifdef PROGRAM_EMULATOR
    static const std::vector<std::string> command{PROGRAM_EMULATOR};
#else
    static const std::vector<std::string> command;
#endif
    return command;
}

}  // namespace

bool programs_run_under_emulator()
{
    return !emulator().empty();
}

std::vector<std::string> emulator_command(const std::vector<std::string>& arguments,
                                          const std::vector<std::string>& environment)
{
    if (!programs_run_under_emulator())
        return {};
    // The emulator always gives the program a name of its own.
    if (arguments.empty())
        throw std::invalid_argument("a program under the emulator cannot be started with no arguments");
    std::vector<std::string> command = emulator();
    for (const std::string& setting : environment) {
        // -E takes a list of settings, separated by commas.
        if (setting.find(',') != std::string::npos)
            throw std::invalid_argument("the emulator cannot set " + setting + ", which holds a comma");
        command.insert(command.end(), {"-E", setting});
    }
    command.insert(command.end(), {"-0", arguments.front()});
    return command;
}
