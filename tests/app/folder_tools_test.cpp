// Combining the files of a chosen folder into one text file.
#include "app/folder_tools.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

class CombineFiles : public testing::Test {
protected:
    CombineFiles()
    {
        fs::create_directories(chosen_ / "folder");
        fs::create_directories(result_);
        for (const auto& [name, text] : {std::pair{"a.txt", "first\r"}, {"b.txt", "second"}, {".hidden", "hidden"}})
            std::ofstream(chosen_ / name, std::ios::binary) << text;
        std::ofstream(chosen_ / "folder" / "inner.txt") << "inner";
    }
    ~CombineFiles() override { fs::remove_all(root_); }

    void choose(bool chosen) { testsupport::scriptedPrompts().queueOpenPanelAnswer({chosen, chosen_.string()}); }

    const fs::path root_ = fs::temp_directory_path() / ("qm_combine_" + std::to_string(getpid()));
    const fs::path chosen_ = root_ / "chosen";
    const fs::path result_ = root_ / "QUILLMATCH";
};

TEST_F(CombineFiles, TheVisibleFilesOfTheChosenFolderAreJoinedIntoOneFileNamedByTheTickCount)
{
    const testsupport::ScopedFakeClock clock(100.0);
    choose(true);
    EXPECT_EQ(Combine_all_files_in_directory(result_.string()), 0);
    ASSERT_EQ(testsupport::scriptedPrompts().shownOpenPanels().size(), 1u);
    EXPECT_TRUE(testsupport::scriptedPrompts().shownOpenPanels()[0].request.chooseFolder);
    EXPECT_EQ(testsupport::scriptedPrompts().shownOpenPanels()[0].request.title, "Choose folder");
    std::ifstream in(result_ / "combined files 6000", std::ios::binary);
    ASSERT_TRUE(in);
    const std::string combined{std::istreambuf_iterator<char>(in), {}};
    // In the order the folder lists them, nothing between two files; hidden files and folders left out.
    EXPECT_TRUE(combined == "first\rsecond" || combined == "secondfirst\r") << combined;
}

TEST_F(CombineFiles, CancellingWritesNothingAndAMissingResultFolderGivesOne)
{
    choose(false);
    EXPECT_EQ(Combine_all_files_in_directory(result_.string()), 0);
    EXPECT_TRUE(fs::is_empty(result_));
    fs::remove(result_);
    choose(true);
    EXPECT_EQ(Combine_all_files_in_directory(result_.string()), 1);
    EXPECT_FALSE(fs::exists(result_));
}

// Without a result folder of its own the command writes into QUILLMATCH of the user's home folder;
// a file it cannot write there gives 1, as a missing folder does.
TEST_F(CombineFiles, TheResultGoesIntoTheHomeFoldersQuillmatchFolderAndAWriteFailureGivesOne)
{
    struct HomeAt {
        explicit HomeAt(const fs::path& home) : saved(std::getenv("HOME") ? std::getenv("HOME") : "") { setenv("HOME", home.c_str(), 1); }
        ~HomeAt() { setenv("HOME", saved.c_str(), 1); }
        std::string saved;
    } home(root_);
    {
        const testsupport::ScopedFakeClock clock(10.0);
        choose(true);
        EXPECT_EQ(Combine_all_files_in_directory(), 0);
        EXPECT_TRUE(fs::is_regular_file(result_ / "combined files 600"));
    }
    const testsupport::ScopedFakeClock clock(20.0);
    fs::create_directories(result_ / "combined files 1200" / "in the way");
    choose(true);
    EXPECT_EQ(Combine_all_files_in_directory(result_.string()), 1);
}

}  // namespace
