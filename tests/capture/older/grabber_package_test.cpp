// The grabber window's capture package: cleaned and default names, numbering instead of replacing,
// the save panel and the remembered quick-start folder.
#include "capture/older/grabber_package.h"

#include "platform/appkit/controls/prompt.h"
#include "support/environment.h"
#include "support/scoped_preference.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class GrabberPackageTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/grabber_package_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
        prompts_.reset();
    }
    void TearDown() override
    {
        fs::remove_all(folder_);
    }

    fs::path folder_;
    platform::ScriptedPrompts& prompts_ = testsupport::scriptedPrompts();
    ScopedPreference quickFolder_{CFSTR("Capture"), CFSTR("CAPTURE__quick_capture_save_folder")};
};

TEST_F(GrabberPackageTest, TypedNamesLoseTheCharactersFileNamesCannotHold)
{
    EXPECT_EQ(GRABBER__Cleaned_Movie_Name("a/b:c"), "a b c");
    EXPECT_EQ(GRABBER__Cleaned_Movie_Name(",?[]/=+<>;:|*\"\\"), std::string(15, ' '));
    EXPECT_EQ(GRABBER__Cleaned_Movie_Name("Final (2)"), "Final (2)");
    // 3 March 2009 in the C locale's medium style: "Mar 3, 2009".
    const std::string name = GRABBER__Default_Movie_Name(258'000'000);
    EXPECT_EQ(name.find(','), std::string::npos) << name;
    EXPECT_EQ(name.find("  "), std::string::npos) << name;
    EXPECT_EQ(name.rfind("movie ", 0), 0u) << name;
}

TEST_F(GrabberPackageTest, ATakenNameIsNumberedAndNothingIsReplaced)
{
    GrabberPackage first;
    GrabberPackage second;
    std::string reason;
    ASSERT_TRUE(GRABBER__Create_Package(folder_.string(), "Final", first, reason)) << reason;
    std::ofstream(fs::path(first.movieData) / "captured movie part 0001").put('x');
    ASSERT_TRUE(GRABBER__Create_Package(folder_.string(), "Final", second, reason)) << reason;
    EXPECT_EQ(first.package, (folder_ / "Final.WQpkg").string());
    EXPECT_EQ(second.package, (folder_ / "Final (2).WQpkg").string());
    EXPECT_EQ(second.name, "Final (2)");
    EXPECT_TRUE(fs::is_directory(second.movieData));
    EXPECT_TRUE(fs::exists(fs::path(first.movieData) / "captured movie part 0001"));   // the earlier capture stays

    EXPECT_FALSE(GRABBER__Create_Package((folder_ / "missing").string(), "Final", first, reason));
    EXPECT_NE(reason.find("missing"), std::string::npos);
    EXPECT_FALSE(GRABBER__Create_Package(folder_.string(), "..", first, reason));
}

TEST_F(GrabberPackageTest, TheSavePanelNamesThePackage)
{
    prompts_.queueSavePanelAnswer({.confirmed = true, .path = (folder_ / "Cup: final.WQpkg").string()});
    GrabberPackage package;
    ASSERT_EQ(GRABBER__Ask_and_Create_Package(package), 0);
    EXPECT_EQ(package.package, (folder_ / "Cup  final.WQpkg").string());
    ASSERT_EQ(prompts_.shownPanels().size(), 1u);
    EXPECT_EQ(prompts_.shownPanels()[0].request.proposedName.rfind("movie ", 0), 0u);
    EXPECT_EQ(prompts_.shownPanels()[0].request.prompt, "Start capture");

    prompts_.queueSavePanelAnswer({.confirmed = false});
    EXPECT_EQ(GRABBER__Ask_and_Create_Package(package), -1);
}

TEST_F(GrabberPackageTest, QuickStartsUseTheChosenFolderOrTheDesktop)
{
    const fs::path chosen = folder_ / "chosen";
    fs::create_directory(chosen);
    prompts_.queueOpenPanelAnswer({.confirmed = true, .path = chosen.string()});
    ASSERT_EQ(CAPTURE__Quick_start__Set_Default_Directory(), 0);
    EXPECT_EQ(GRABBER__Quick_Start_Folder(), chosen.string());

    Quillmatch_Preferences::setString_forPane_withKey_withString(CFSTR("Capture"), CFSTR("CAPTURE__quick_capture_save_folder"),
                                                                 CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(folder_.string())).get());
    EXPECT_EQ(GRABBER__Quick_Start_Folder(), folder_.string());

    Quillmatch_Preferences::setString_forPane_withKey_withString(CFSTR("Capture"), CFSTR("CAPTURE__quick_capture_save_folder"),
                                                                 CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8((folder_ / "gone").string())).get());
    EXPECT_NE(GRABBER__Quick_Start_Folder(), (folder_ / "gone").string());

    prompts_.queueOpenPanelAnswer({.confirmed = false});
    EXPECT_EQ(CAPTURE__Quick_start__Set_Default_Directory(), -1);
}

}  // namespace
