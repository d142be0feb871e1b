// Names of new capture packages: numbered from the quick-capture preference, from the date, or
// from a given name; an exhausted folder gives no name rather than an existing one.
#include "capture/older/package_names.h"

#include "support/environment.h"
#include "support/scoped_preference.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class PackageNamesTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/package_names_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }
    void make(const std::string& name) { std::ofstream(folder_ / name).put('x'); }
    std::string next() { return RecorderPackageNames::get_new_filename(folder_.string()); }

    fs::path folder_;
    ScopedPreference prefix_{CFSTR("Capture"), CFSTR("quick_capture_file_name")};
};

TEST_F(PackageNamesTest, QuickNamesCountFromThePreferenceOrTheDate)
{
    Quillmatch_Preferences::setString_forPane_withKey_withString(CFSTR("Capture"), CFSTR("quick_capture_file_name"), CFSTR("Game"));
    EXPECT_EQ(next(), "Game0001.WQpkg");
    make("Game0001.WQpkg");
    EXPECT_EQ(next(), "Game0002.WQpkg");

    Quillmatch_Preferences::setString_forPane_withKey_withString(CFSTR("Capture"), CFSTR("quick_capture_file_name"), CFSTR(""));
    testsupport::ScopedFakeClock clock(1000.0, 1308916800.0);   // 24 June 2011, noon UTC
    EXPECT_EQ(next(), "movie 24 06 2011.WQpkg");
    make("movie 24 06 2011.WQpkg");
    EXPECT_EQ(next(), "movie 24 06 2011 (2).WQpkg");
}

TEST_F(PackageNamesTest, AGivenNameKeepsItsExtensionOrGetsThePackageOne)
{
    const std::string dir = folder_.string();
    EXPECT_EQ(RecorderPackageNames::get_new_filename_with_dir_default_file_name(dir, "Final.mov"), "Final.mov");
    make("Final.mov");
    EXPECT_EQ(RecorderPackageNames::get_new_filename_with_dir_default_file_name(dir, "Final.mov"), "Final (2).mov");
    EXPECT_EQ(RecorderPackageNames::get_new_filename_with_dir_default_file_name(dir, "Match"), "Match.WQpkg");
    EXPECT_EQ(RecorderPackageNames::cleaned_file_name("a/b:c"), "abc");
    EXPECT_EQ(RecorderPackageNames::cleaned_file_name("../x"), "..x");
}

TEST_F(PackageNamesTest, AFolderWithEveryCandidateTakenGivesNoName)
{
    make("Full.WQpkg");
    for (int n = 2; n <= RecorderPackageNames::kMaximumCandidates; ++n)
        make("Full (" + std::to_string(n) + ").WQpkg");
    EXPECT_EQ(RecorderPackageNames::get_new_filename_with_dir_default_file_name(folder_.string(), "Full"), "");
}

}  // namespace
