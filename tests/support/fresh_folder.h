#ifndef HEXINIT_TESTS_FRESH_FOLDER_H
#define HEXINIT_TESTS_FRESH_FOLDER_H

#include "process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdlib.h>

namespace fs = std::filesystem;

// Each test gets a fresh folder in the temporary folder to work in, and runs
// the program from it. The folder goes, with all in it, after the test,
// whether it passed or not.
class in_fresh_folder : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = temporary_folder() + "/hexinit-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "cannot create a folder in " << temporary_folder();
        folder_ = pattern;
        previous_ = fs::current_path();
        fs::current_path(folder_);
    }
    void TearDown() override
    {
        if (folder_.empty())
            return;
        fs::current_path(previous_);
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder_);
    }

    fs::path folder_;
    fs::path previous_;
};

#endif
