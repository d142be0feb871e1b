// Emptying a package folder: only folders with a package name, links removed but never followed.
#include "timeline/documents/package_folders.h"

#include "core/file_paths.h"
#include "platform/appkit/prompt.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class PackageFolders : public testing::Test {
protected:
    PackageFolders()
    {
        fs::remove_all(root_);
        fs::create_directories(root_);
        testsupport::scriptedPrompts().reset();
    }
    ~PackageFolders() override { fs::remove_all(root_); }

    static SInt32 emptied(const fs::path& folder)
    {
        FSRef ref{};
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(folder.string()));
        EXPECT_EQ(FILE__Copy_NSString_to_FSRef(text.get(), &ref), 0);
        return Delete_FOLDER_contents(&ref);
    }

    const fs::path root_ = fs::temp_directory_path() / ("qm_package_folders_" + std::to_string(getpid()));
};

TEST_F(PackageFolders, APackageIsEmptiedWithoutFollowingItsLinks)
{
    const fs::path outside = root_ / "keep";
    fs::create_directories(outside);
    std::ofstream(outside / "footage.mov") << "film";
    const fs::path package = root_ / "Match.GZpkg";
    fs::create_directories(package / "MOVIE DATA folder" / "parts");
    std::ofstream(package / "Match.TLcodes") << "t";
    std::ofstream(package / "MOVIE DATA folder" / "parts" / "part 1.mov") << "p";
    fs::create_directory_symlink(outside, package / "MOVIE DATA folder" / "linked folder");
    fs::create_symlink(outside / "footage.mov", package / "linked.mov");

    EXPECT_EQ(emptied(package), 0);
    EXPECT_TRUE(fs::is_directory(package));
    EXPECT_TRUE(fs::is_empty(package));
    EXPECT_TRUE(fs::exists(outside / "footage.mov"));
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
}

TEST_F(PackageFolders, AFolderWithoutAPackageNameIsLeftWholeAfterAWarning)
{
    const fs::path clips = root_ / "Clips";
    fs::create_directories(clips);
    std::ofstream(clips / "clip.mov") << "c";

    EXPECT_EQ(emptied(clips), -1);
    EXPECT_TRUE(fs::exists(clips / "clip.mov"));
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_NE(testsupport::scriptedPrompts().shown()[0].alert.messageText.find("Clips"), std::string::npos);
    EXPECT_EQ(Delete_FOLDER_contents(nullptr), -1);
}

}  // namespace
