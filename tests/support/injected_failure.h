#ifndef HEXINIT_TESTS_INJECTED_FAILURE_H
#define HEXINIT_TESTS_INJECTED_FAILURE_H

#include "command_line_fixture.h"

#include <string>
#include <utility>
#include <vector>

class injected_failure : public command_line {
protected:
    // Runs the dynamically linked copy of the program with the failures
    // injected: `settings` are the library's variables, NAME=value, added to
    // the options' environment.
    run_result run_failing(const std::vector<std::string>& settings, std::vector<std::string> arguments,
                           run_options options = {})
    {
        return run_program(PRELOADABLE_EXECUTABLE, failing(settings, std::move(arguments), std::move(options)));
    }

    // The options of such a run, for a program left running.
    static run_options failing(const std::vector<std::string>& settings, std::vector<std::string> arguments,
                               run_options options = {})
    {
        arguments.insert(arguments.begin(), "hexinit");
        options.arguments = std::move(arguments);
        options.environment.insert(options.environment.end(), settings.begin(), settings.end());
        options.environment.insert(options.environment.end(),
                                   {"LD_PRELOAD=" FAULT_INJECTION_LIBRARY,
                                    // A sanitized build accepts a library loaded before its runtime.
                                    "ASAN_OPTIONS=verify_asan_link_order=0:halt_on_error=1:abort_on_error=1"});
        return options;
    }
};

#endif
