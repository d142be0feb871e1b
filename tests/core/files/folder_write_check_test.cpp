#include "core/files/folder_write_check.h"

#include "tests/core/files_test_folder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace files_test;

TEST(FolderWriteCheck, AWritableFolderPassesAndKeepsNoTestFile)
{
    TemporaryFolder folder;
    const FSRef ref = refOf(folder.path());
    EXPECT_EQ(Can_write_read_and_delete_to_FSRef(&ref), 1);
    EXPECT_TRUE(namesIn(folder.path()).empty());
    EXPECT_EQ(Can_write_read_and_delete_to_FSRef(nullptr), 0);
    FSSpec spec{};
    ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, &spec, nullptr), noErr);
    EXPECT_EQ(Can_write_read_and_delete_to_FSSpec(&spec), 1);
    const FSSpec none{};
    EXPECT_EQ(Can_write_read_and_delete_to_FSSpec(&none), 0);
    EXPECT_EQ(Can_write_read_and_delete_to_FSRef(folder.path().string()), 1);
    EXPECT_EQ(Can_write_read_and_delete_to_FSRef((folder.path() / "missing").string()), 0);
    EXPECT_EQ(Can_write_read_and_delete_to_FSRef(std::string()), 0);
    EXPECT_TRUE(namesIn(folder.path()).empty());
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(Can_write_read_and_delete_to_FSRef(&ref), 0);
    fs::permissions(folder.path(), fs::perms::owner_all);
    EXPECT_TRUE(namesIn(folder.path()).empty());
}

TEST(FolderWriteCheck, ItemsBeginningWithThePrefixAreDeleted)
{
    const struct {
        const char* prefix;
        std::vector<std::string> kept;
    } cases[] = {{"Notes", {"Other.txt", "full"}}, {"otes", {"Notes 2.txt", "Notes.txt", "Other.txt", "full"}},
                 {"", {"Notes 2.txt", "Notes.txt", "Other.txt", "full"}}, {"full", {"Notes 2.txt", "Notes.txt", "Other.txt", "full"}}};
    for (const auto& c : cases) {
        TemporaryFolder folder;
        for (const char* name : {"Notes.txt", "Notes 2.txt", "Other.txt"})
            folder.file(name, "x");
        fs::create_directories(folder.path() / "full" / "inside");   // a folder that is not empty stays
        const FSRef ref = refOf(folder.path());
        EXPECT_EQ(FILE__Delete_All_files_in_directory_that_begin_with(&ref, cf(c.prefix).get()), 0);
        std::vector<std::string> names = namesIn(folder.path());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.kept) << c.prefix;
    }
}

}  // namespace
