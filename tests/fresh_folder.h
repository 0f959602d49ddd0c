#ifndef HEXINIT_TESTS_FRESH_FOLDER_H
#define HEXINIT_TESTS_FRESH_FOLDER_H

#include <gtest/gtest.h>

#include <filesystem>
#include <stdlib.h>

namespace fs = std::filesystem;

// Each test gets a fresh folder to work in, and runs the program from it.
class in_fresh_folder : public ::testing::Test {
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

    fs::path folder_;
    fs::path previous_;
};

#endif
