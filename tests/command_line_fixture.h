/*
 * Gives tests a fixture that starts the built executable with chosen arguments and returns its
 * result.
 */
#ifndef HEXINIT_TESTS_COMMAND_LINE_FIXTURE_H
#define HEXINIT_TESTS_COMMAND_LINE_FIXTURE_H

#include "fresh_folder.h"
#include "process.h"
#include "text_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class command_line : public in_fresh_folder {
protected:
    static std::string program() { return HEXINIT_EXECUTABLE; }

    run_result run(std::vector<std::string> arguments, run_options options = {})
    {
        /* The program's name goes first, as argv[0]: {"in.bin"} becomes {"hexinit", "in.bin"}. */
        arguments.insert(arguments.begin(), "hexinit");
        /* Replaces any arguments the caller had set in options. */
        options.arguments = std::move(arguments);
        return run_program(program(), options);
    }
};

#endif
