#ifndef HEXINIT_TESTS_COMMAND_LINE_FIXTURE_H
#define HEXINIT_TESTS_COMMAND_LINE_FIXTURE_H

#include "fresh_folder.h"
#include "process.h"
#include "text_model.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

// Options for the tables of cases: the standard input or output changed.
inline run_options with_input(std::string bytes)
{
    run_options options;
    options.input = std::move(bytes);
    return options;
}

inline run_options with_standard_input(input_source source)
{
    run_options options;
    options.standard_input = std::move(source);
    return options;
}

inline run_options with_standard_output(output_destination destination)
{
    run_options options;
    options.standard_output = std::move(destination);
    return options;
}

inline run_options without_argument_vector(run_options options)
{
    options.empty_argument_vector = true;
    return options;
}

class command_line : public in_fresh_folder {
protected:
    static std::string program() { return HEXINIT_EXECUTABLE; }

    run_result run(std::vector<std::string> arguments, run_options options = {})
    {
        arguments.insert(arguments.begin(), "hexinit");
        options.arguments = std::move(arguments);
        return run_program(program(), options);
    }

    // Permissions do not stop root: where the tests run as root, these
    // options run the program as nobody, with this test's folder open to
    // all. False where it cannot be run so.
    bool run_unprivileged(run_options& options)
    {
        if (geteuid() != 0)
            return true;
        fs::permissions(folder_, fs::perms::all, fs::perm_options::add);
        options.command_prefix = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        return fs::exists("/usr/bin/setpriv") && run({"-h"}, options).status == 0;
    }
};

#endif
