// Copying a movie package for sharing: which files must go, the copy itself, and the command with
// its two panels.
#include "timeline/documents/package_share_copy.h"

#include "timeline/documents/shared_capture_following.h"
#include "timeline/package_panel_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace {

using namespace files_test;
namespace fs = std::filesystem;

class PackageShareCopy : public PackagePanelTest {
protected:
    // The same name on both sides: contents, and whether the destination is an hour older.
    void pair(const std::string& from, const std::string& to, const std::string& name, const std::string& source,
              const std::string& destination, bool older)
    {
        folder_.file(from + "/" + name, source);
        const fs::path copy = folder_.file(to + "/" + name, destination);
        if (older)
            fs::last_write_time(copy, fs::last_write_time(copy) - std::chrono::hours(1));
    }
    SInt32 mustCopy(const std::string& from, const std::string& to, const std::string& name)
    {
        const std::vector<std::string> names = namesIn(folder_.path() / to);
        return TIMELINE_SHARE__Is_destination_file_DIFFERENT_or_NON_EXISTENT((folder_.path() / from).string(),
                                                                            (folder_.path() / to).string(), name, &names);
    }
};

TEST_F(PackageShareCopy, AFileIsCopiedWhenMissingResizedOrADatedKindChanged)
{
    folder_.folder("Copy.GZpkg");
    pair("Match.GZpkg", "Copy.GZpkg", "data.bin", "1234", "abcd", true);
    pair("Match.GZpkg", "Copy.GZpkg", "grown.bin", "12345", "abcd", false);
    pair("Match.GZpkg", "Copy.GZpkg", "Match.TLcodes.plist", "1234", "abcd", true);
    pair("Match.GZpkg", "Copy.GZpkg", "Same.plist", "1234", "abcd", false);
    pair("Match.GZpkg", "Copy.GZpkg", "Match.mov", "1234", "abcd", true);
    pair("Plain", "Other", "Match.mov", "1234", "abcd", true);
    folder_.folder("Match.GZpkg/MOVIE DATA folder");
    folder_.folder("Copy.GZpkg/MOVIE DATA folder");
    folder_.file("Match.GZpkg/new.bin", "1");
    fs::last_write_time(folder_.path() / "Copy.GZpkg/Same.plist", fs::last_write_time(folder_.path() / "Match.GZpkg/Same.plist"));

    struct Case {
        const char* from;
        const char* to;
        const char* name;
        SInt32 expected;
    };
    for (const Case& c : {Case{"Match.GZpkg", "Copy.GZpkg", "new.bin", 1},
                          Case{"Match.GZpkg", "Copy.GZpkg", "data.bin", 0},            // same size, date ignored
                          Case{"Match.GZpkg", "Copy.GZpkg", "grown.bin", 1},
                          Case{"Match.GZpkg", "Copy.GZpkg", "Match.TLcodes.plist", 1},  // same size, newer
                          Case{"Match.GZpkg", "Copy.GZpkg", "Same.plist", 0},
                          Case{"Match.GZpkg", "Copy.GZpkg", "Match.mov", 1},            // the package's movie
                          Case{"Plain", "Other", "Match.mov", 0},                       // a movie elsewhere
                          Case{"Match.GZpkg", "Copy.GZpkg", "MOVIE DATA folder", 0},
                          Case{"Match.GZpkg", "Copy.GZpkg", "", 0}}) {
        EXPECT_EQ(mustCopy(c.from, c.to, c.name), c.expected) << c.from << "/" << c.name;
    }
    const std::vector<std::string> none;
    EXPECT_EQ(TIMELINE_SHARE__Is_destination_file_DIFFERENT_or_NON_EXISTENT("a", "b", "data.bin", &none), 1);
    EXPECT_EQ(TIMELINE_SHARE__Is_destination_file_DIFFERENT_or_NON_EXISTENT("a", "b", "data.bin", nullptr), 0);
}

TEST_F(PackageShareCopy, TheCommandCopiesThePackageWholeAndNeverIntoItself)
{
    folder_.file("Match.GZpkg/Match.TLcodes", "timeline");
    folder_.file("Match.GZpkg/MOVIE DATA folder/part 1.mov", "movie");
    prompts().queueOpenPanelAnswer({true, (folder_.path() / "Match.GZpkg").string(), {}, {}});
    answerPanel("Shared.GZpkg");
    EXPECT_EQ(TIMELINE_SHARE__Share_and_copy_package_905(), 0);
    EXPECT_EQ(prompts().shownPanels().at(0).request.requiredExtension, "GZpkg");
    EXPECT_EQ(contentsOf(folder_.path() / "Shared.GZpkg/Match.TLcodes"), "timeline");
    EXPECT_EQ(contentsOf(folder_.path() / "Shared.GZpkg/MOVIE DATA folder/part 1.mov"), "movie");
    EXPECT_EQ(namesIn(folder_.path() / "Shared.GZpkg"), (std::vector<std::string>{"MOVIE DATA folder", "Match.TLcodes"}));

    EXPECT_FALSE(TIMELINE_SHARE__Copy_Package((folder_.path() / "Match.GZpkg").string(),
                                              (folder_.path() / "Match.GZpkg/MOVIE DATA folder/Copy.GZpkg").string()));
    EXPECT_FALSE(fs::exists(folder_.path() / "Match.GZpkg/MOVIE DATA folder/Copy.GZpkg"));

    // Cancelling the second panel copies nothing.
    prompts().queueOpenPanelAnswer({true, (folder_.path() / "Match.GZpkg").string(), {}, {}});
    answerPanel("");
    EXPECT_EQ(TIMELINE_SHARE__Share_and_copy_package_905(), 0);
    EXPECT_EQ(namesIn(folder_.path()), (std::vector<std::string>{"Match.GZpkg", "Shared.GZpkg"}));
}

}  // namespace
