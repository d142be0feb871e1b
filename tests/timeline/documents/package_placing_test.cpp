// Movie packages made from an open timeline and its movie: placing the pair in a package beside
// the movie, and stand-alone and reference copies in a package the user names, with the space
// figures of the copy.
#include "timeline/documents/package_copies.h"
#include "timeline/documents/package_placing.h"

#include "core/files/file_paths.h"
#include "core/files_test_folder.h"
#include "core/window_types.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/plist.h"
#include "support/environment.h"
#include "timeline/documents/complete_opening.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_dictionary.h"
#include "timeline/open_timelines.h"
#include "ui/windows/window_registry.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

using files_test::permissionsOf;
using testsupport::cfText;

namespace {

namespace fs = std::filesystem;

class PackageTest : public testing::Test {
protected:
    PackageTest()
    {
        platform::setScreenService(&screens_);
        testsupport::scriptedPrompts().reset();
        fs::copy_file(fs::path(QUILL_FIXTURES_DIR) / "movies" / "timecode.mov", movie_);
    }
    ~PackageTest() override
    {
        for (Time_Line__* timeline : Open_Timelines())
            delete timeline;
        platform::setScreenService(nullptr);
    }

    // Opens a saved timeline of two instances linked to the movie.
    Time_Line__* openTimeline()
    {
        Time_Line__ made;
        made.AddNRows(1);
        made.Add_Instance(1, 1, 2, 0, 0);
        made.Add_Instance(1, 2.5, 3, 0, 0);
        auto dictionary = CFRef<CFMutableDictionaryRef>::adopt(TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(&made));
        const auto url = CFRef<CFURLRef>::adopt(
            CFURLCreateWithFileSystemPath(nullptr, cfText(movie_.string()).get(), kCFURLPOSIXPathStyle, false));
        CFDictionarySetValue(dictionary.get(), CFSTR("path__linked_movie_path"), CFURLGetString(url.get()));
        const auto data = CFRef<CFDataRef>::adopt(
            CFPropertyListCreateData(nullptr, dictionary.get(), kCFPropertyListXMLFormat_v1_0, 0, nullptr));
        std::ofstream(timelineFile_, std::ios::binary)
            .write(reinterpret_cast<const char*>(CFDataGetBytePtr(data.get())), CFDataGetLength(data.get()));
        FSRef ref{};
        EXPECT_EQ(FILE__Copy_NSString_to_FSRef(cfText(timelineFile_.string()).get(), &ref), 0);
        NSWindow* window = nullptr;
        EXPECT_EQ(Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(&ref, 0, &window), 0);
        auto* timeline = window ? static_cast<Time_Line__*>(Object_Ptr(window, TIMELINE_WINDOW)) : nullptr;
        EXPECT_NE(timeline ? timeline->Get_Source_QuickTime_Movie() : nullptr, nullptr);
        return timeline;
    }

    std::string lastMessage() { return testsupport::scriptedPrompts().shown().back().alert.messageText; }

    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1280, 800), NSMakeRect(0, 0, 1280, 778)}}};
    files_test::TemporaryFolder folder_;
    fs::path movie_ = folder_.path() / "Match 1.mov";
    fs::path timelineFile_ = folder_.path() / "Coding.TLcodes";
};

TEST_F(PackageTest, PlacingMovesTheMovieIntoAPackageAndReopensTheTimelineThere)
{
    Time_Line__* timeline = openTimeline();
    ASSERT_NE(timeline, nullptr);
    auto& prompts = testsupport::scriptedPrompts();
    prompts.queueAnswer(0);   // remove the original timeline file
    EXPECT_EQ(PACKAGE__Place_timeline_and_movie_in_a_package(timeline->window_ref(), timeline->source_movie_window()), 0);

    const fs::path package = folder_.path() / "Match 1.WQpkg";
    EXPECT_TRUE(fs::is_regular_file(package / "MOVIE DATA folder" / "Match 1.mov"));
    EXPECT_FALSE(fs::exists(movie_));
    EXPECT_TRUE(fs::is_regular_file(package / "Match 1.mov"));
    EXPECT_TRUE(fs::is_regular_file(package / "Match 1.TLcodes"));
    EXPECT_FALSE(fs::exists(timelineFile_));
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(permissionsOf(package), 0777 & ~mask);

    const std::vector<Time_Line__*> open = Open_Timelines();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->Get_Number_Of_Instances_In_row_Abs(1), 2);
    EXPECT_NE(open[0]->Get_Source_QuickTime_Movie(), nullptr);
    EXPECT_NE(CFStringToUTF8(open[0]->timeline_file().url_path_cf).find("Match%201.WQpkg/Match%201.TLcodes"),
              std::string::npos);

    // The movie now lies inside a package.
    prompts.queueAnswer(0);
    EXPECT_EQ(PACKAGE__Place_timeline_and_movie_in_a_package(open[0]->window_ref(), open[0]->source_movie_window()), 0);
    EXPECT_EQ(lastMessage(), "The movie is already inside a package.");
    EXPECT_EQ(prompts.unexpectedCount(), 0);
}

TEST_F(PackageTest, PlacingRefusesATakenPackageNameAndLeavesTheMovie)
{
    Time_Line__* timeline = openTimeline();
    ASSERT_NE(timeline, nullptr);
    fs::create_directory(folder_.path() / "Match 1.WQpkg");
    auto& prompts = testsupport::scriptedPrompts();
    prompts.queueAnswer(0);
    EXPECT_EQ(PACKAGE__Place_timeline_and_movie_in_a_package(timeline->window_ref(), timeline->source_movie_window()),
              dupFNErr);
    EXPECT_EQ(lastMessage(), "A package with the name 'Match 1.WQpkg' already exists at '" + folder_.path().string() + "'.");
    EXPECT_TRUE(fs::exists(movie_));
    EXPECT_TRUE(fs::is_empty(folder_.path() / "Match 1.WQpkg"));
    EXPECT_EQ(prompts.unexpectedCount(), 0);
}

TEST_F(PackageTest, AReferenceCopyGetsItsOwnPackageAndTimeline)
{
    Time_Line__* timeline = openTimeline();
    ASSERT_NE(timeline, nullptr);
    SelectWindow(timeline->window_ref());
    auto& prompts = testsupport::scriptedPrompts();
    const fs::path package = folder_.path() / "Copy.GZpkg";
    prompts.queueSavePanelAnswer({true, package.string(), false});
    EXPECT_EQ(Save_as_STANDALONE_or_REFERENCE_package(kPackageCopyReference), 0);
    ASSERT_EQ(prompts.shownPanels().size(), 1u);
    EXPECT_EQ(prompts.shownPanels()[0].request.title, "Create reference movie package and timeline of 'Match 1.mov'");
    EXPECT_EQ(prompts.shownPanels()[0].request.proposedName, "Match 1.GZpkg");
    EXPECT_TRUE(fs::is_regular_file(package / "MOVIE DATA folder" / "movie data 0001.mov"));
    EXPECT_TRUE(fs::is_regular_file(package / "Copy.mov"));
    EXPECT_TRUE(fs::is_regular_file(package / "Copy.TLcodes"));
    EXPECT_TRUE(fs::exists(movie_));
    const std::vector<Time_Line__*> open = Open_Timelines();
    ASSERT_EQ(open.size(), 2u);
    for (Time_Line__* each : open)
        EXPECT_EQ(each->Get_Number_Of_Instances_In_row_Abs(1), 2);

    // The same name again: told, nothing made.
    prompts.queueSavePanelAnswer({true, package.string(), false});
    prompts.queueAnswer(0);
    EXPECT_EQ(Save_as_STANDALONE_or_REFERENCE_package(kPackageCopyReference), -1);
    EXPECT_EQ(lastMessage(), "File name already exists! Unable to save file.");
    EXPECT_EQ(Open_Timelines().size(), 2u);
    EXPECT_EQ(prompts.unexpectedCount(), 0);
}

TEST(PackageCopySpace, UsableSpaceLeavesAMarginAndMoreOnTheStartUpDisk)
{
    const UInt64 tenGB = UInt64(10) << 30;
    const struct {
        bool startUp;
        double movieGB;
        double shortfall;
    } cases[] = {{false, 9.75, 0}, {false, 9.76, 0.01}, {true, 7.75, 0}, {true, 9, 1.25}};
    for (const auto& c : cases)
        EXPECT_NEAR(Package_Copy_Space_Shortfall_GB(tenGB, c.startUp, c.movieGB * 1024), c.shortfall, 1e-9)
            << c.movieGB << (c.startUp ? " start-up" : "");
}

}  // namespace
