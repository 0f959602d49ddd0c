// The portable part of the system layer: the same-file check over what it
// learns of two open files, and the folder of a file's name.
#include "system_files.h"

#include <gtest/gtest.h>

#include <string>

namespace {

file_facts disk_file(std::uint64_t volume, std::uint64_t index)
{
    file_facts facts;
    facts.kind = file_kind::regular;
    facts.identity = file_identity{volume, index, true};
    return facts;
}

// Windows numbers a file within its volume only, so two files on different
// volumes can have the same number; no pair of files under Wine shows it.
TEST(same_file, needs_the_same_volume_and_the_same_number)
{
    const file_facts file = disk_file(0x1234abcd, 0x0000000500000007);
    file_facts terminal = file;
    terminal.kind = file_kind::character_device;
    // A handle the program was started with, under Wine: its number without its volume.
    file_facts inherited = disk_file(0, 0x0000000500000007);
    inherited.identity->volume_known = false;
    file_facts inherited_other = inherited;
    inherited_other.identity->index = 0x0000000500000008;
    file_facts unnamed = file;  // a pipe on Windows, which has no identity
    unnamed.kind = file_kind::pipe;
    unnamed.identity.reset();
    const struct {
        const char* what;
        file_facts first;
        file_facts second;
        bool same;
    } cases[] = {
        {"the same file", file, disk_file(0x1234abcd, 0x0000000500000007), true},
        {"another volume", file, disk_file(0x1234abce, 0x0000000500000007), false},
        {"another number", file, disk_file(0x1234abcd, 0x0000000500000008), false},
        {"another high half of the number", file, disk_file(0x1234abcd, 0x0000000600000007), false},
        {"a terminal with itself", terminal, terminal, false},
        {"the same number, one volume unknown", file, inherited, true},
        {"the same number, the other volume unknown", inherited, file, true},
        {"another number, a volume unknown", file, inherited_other, false},
        {"a file without identity", unnamed, file, false},
        {"a file and one without identity", file, unnamed, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(same_file(c.first, c.second), c.same) << c.what;
}

// Where a new file beside an output goes, and where a relative symbolic
// link leads on from.
TEST(folder_of, keeps_the_folder_with_its_last_separator)
{
    EXPECT_EQ(folder_of("list.txt"), "");
    EXPECT_EQ(folder_of(""), "");
    EXPECT_EQ(folder_of("/list.txt"), "/");
    EXPECT_EQ(folder_of("out/list.txt"), "out/");
    EXPECT_EQ(folder_of("/a/b/list.txt"), "/a/b/");
    EXPECT_EQ(folder_of("out/"), "out/");
#ifdef _WIN32
    EXPECT_EQ(folder_of("out\\list.txt"), "out\\");
    EXPECT_EQ(folder_of("c:list.txt"), "c:");
    EXPECT_EQ(folder_of("c:\\out/list.txt"), "c:\\out/");
#else
    EXPECT_EQ(folder_of("out\\list.txt"), "");
#endif
}

}  // namespace
