#ifndef HEXINIT_TESTS_COMMAND_LINE_FIXTURE_H
#define HEXINIT_TESTS_COMMAND_LINE_FIXTURE_H

#include "process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

inline std::string usage_for(const std::string& name)
{
    return "Usage: " + name +
           " [infile] [outfile]\n"
           "\tIf [infile] is not specified stdin is used.\n"
           "\tIf [outfile] is not specified stdout is used.\n";
}

// Each test gets a fresh folder to work in, and runs the program from it.
class command_line : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/hexinit-e2e-XXXXXX";
        folder_ = mkdtemp(pattern);
        previous_ = fs::current_path();
        fs::current_path(folder_);
    }
    void TearDown() override
    {
        fs::current_path(previous_);
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder_);
    }

    static std::string program() { return HEXINIT_EXECUTABLE; }

    run_result run(std::vector<std::string> arguments, run_options options = {})
    {
        arguments.insert(arguments.begin(), "hexinit");
        options.arguments = std::move(arguments);
        return run_program(program(), options);
    }

    fs::path folder_;
    fs::path previous_;
};

#endif
