// New empty movie packages made through their save panel, and the new database commands on them.
#include "timeline/documents/empty_package.h"
#include "timeline/documents/new_database.h"

#include "core/files/file_paths.h"
#include "core/files_test_folder.h"
#include "moviemaking/making/database_extras.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/media/movie.h"
#include "support/environment.h"
#include "model/timeline/time_line.h"
#include "moviewindow/source/source_movie_window.h"
#include "ui/windows/window_timeline.h"
#include "timeline/open_timelines.h"
#include "timeline/package_panel_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace files_test;

class EmptyPackages : public PackagePanelTest {};

TEST_F(EmptyPackages, ANewReferenceDatabaseIsAnEmptyPackageWithoutWindow)
{
    answerPanel("Reference database.Refpg");
    EXPECT_EQ(DATABASE__Create_New_Empty_Data_Base(1), 0);
    const auto& panel = prompts().shownPanels().at(0).request;
    EXPECT_EQ(panel.proposedName, "Reference database.Refpg");
    EXPECT_EQ(panel.requiredExtension, "Refpg");
    const fs::path package = folder_.path() / "Reference database.Refpg";
    EXPECT_EQ(namesIn(package), (std::vector<std::string>{"MOVIE DATA folder", "Reference database.TLcodes",
                                                          "Reference database.mov"}));
    EXPECT_EQ(namesIn(folder_.path()), (std::vector<std::string>{"Reference database.Refpg"}));   // nothing left beside it
    EXPECT_TRUE(Open_Timelines().empty());
    CFURLRef remembered = KQdatabaseExtras::sharedObject().lastDataBaseNSURLCreated();
    ASSERT_NE(remembered, nullptr);
    EXPECT_EQ(utf8(CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(remembered, kCFURLPOSIXPathStyle)).get()),
              package.string());

    // Cancelling leaves nothing, and no remembered database.
    answerPanel("");
    EXPECT_EQ(DATABASE__Create_New_Empty_Data_Base(0), 0);
    EXPECT_EQ(prompts().shownPanels().at(1).request.proposedName, "Database.WQpkg");
    EXPECT_EQ(KQdatabaseExtras::sharedObject().lastDataBaseNSURLCreated(), nullptr);
    EXPECT_EQ(namesIn(folder_.path()), (std::vector<std::string>{"Reference database.Refpg"}));
}

TEST_F(EmptyPackages, ThePackageOpensWithItsTimelineAndMovie)
{
    folder_.folder("Match.WQpkg");
    answerPanel("Match (2).WQpkg");
    WindowRef window = nullptr;
    const auto url = CFRef<CFURLRef>::adopt(PACKAGE__Create_Empty_package_on_Disk_1009(CFSTR("Match"), window, 0, nullptr));
    EXPECT_EQ(prompts().shownPanels().at(0).request.proposedName, "Match (2).WQpkg");   // the offer is made unique
    ASSERT_TRUE(url);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(Open_Timelines().size(), 1u);
    Time_Line__* timeline = Open_Timelines().front();
    EXPECT_NE(timeline->Get_Source_QuickTime_Movie(), nullptr);
    Rect box{};
    GetMovieBox(timeline->Get_Source_QuickTime_Movie(), &box);
    EXPECT_EQ(box.right - box.left, 320);
    EXPECT_EQ(box.bottom - box.top, 240);
    EXPECT_EQ(TIMELINE__g_dont_link_timeline_with_movie_when_creating_package, 0);
}

// A package that a capture fills opens its windows hidden until the recording shows them; other
// callers ask for them shown.
TEST_F(EmptyPackages, AnExistingPackageIsFilledAndItsWindowsAreShownOnlyWhenAsked)
{
    for (const long show : {0L, 1L}) {
        SCOPED_TRACE(show ? "shown" : "hidden");
        const fs::path package = folder_.folder(show ? "Shown.WQpkg" : "Hidden.WQpkg");
        FSRef reference{};
        ASSERT_EQ(FILE__Copy_NSString_to_FSRef(cf(package.string()).get(), &reference), 0);
        WindowRef window = nullptr;
        NSWindow* cocoa = nullptr;
        ASSERT_EQ(PACKAGE__Create_EMPTY_Movie_and_Linked_Time_Line_Window_inside_EXISTING_package__904(&reference, window, nullptr,
                                                                                                        show, &cocoa),
                  0);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(cocoa, NSWindow::fromWindowRef(window));
        Time_Line__* timeline = Class_TiLi(window);
        ASSERT_NE(timeline, nullptr);
        const WindowRef movie = timeline->Get_Source_Movie_Class() ? timeline->Get_Source_Movie_Class()->window_ref : nullptr;
        ASSERT_NE(movie, nullptr);
        EXPECT_EQ(IsWindowVisible(window), show != 0);
        EXPECT_EQ(IsWindowVisible(movie), show != 0);
        ShowWindow(window);   // shown later as any window
        EXPECT_TRUE(IsWindowVisible(window));
    }
}

TEST_F(EmptyPackages, AReplacedPackageIsMadeAnewAndAWrongExtensionMakesNothing)
{
    folder_.file("Old.WQpkg/notes.txt", "kept until replaced");
    answerPanel("Old.WQpkg");
    WindowRef window = nullptr;
    CFRelease(PACKAGE__Create_Empty_package_on_Disk_1009(CFSTR("Old"), window, 0, nullptr));
    EXPECT_EQ(namesIn(folder_.path() / "Old.WQpkg"),
              (std::vector<std::string>{"MOVIE DATA folder", "Old.TLcodes", "Old.mov"}));

    answerPanel("Wrong.txt");
    prompts().queueAnswer(0);
    EXPECT_EQ(PACKAGE__Create_Empty_package_on_Disk_1009(CFSTR("Wrong"), window, 0, nullptr), nullptr);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(prompts().shown().back().alert.messageText, "Incorrect file extension.");
    EXPECT_FALSE(fs::exists(folder_.path() / "Wrong.txt"));
}

TEST_F(EmptyPackages, TheDontCreateMovieBoxIsRememberedAndLeavesTheTimelineWithoutMovie)
{
    NSOPENPANEL__g_remember_CHECK_BOX_state__dont_do_movies_for_COMBINE_Timelines_ = 0;   // as the program starts
    answerPanel("", true);   // ticked, then cancelled
    WindowRef window = nullptr;
    EXPECT_EQ(PACKAGE__Create_Empty_package_on_Disk_1009(CFSTR("combined timeline"), window, kEmptyPackageWithMovieChoice,
                                                         nullptr),
              nullptr);
    EXPECT_FALSE(prompts().shownPanels().at(0).request.checkboxState);
    answerPanel("combined timeline.WQpkg", true);
    CFRelease(PACKAGE__Create_Empty_package_on_Disk_1009(CFSTR("combined timeline"), window, kEmptyPackageWithMovieChoice,
                                                         nullptr));
    EXPECT_TRUE(prompts().shownPanels().at(1).request.checkboxState);
    EXPECT_EQ(namesIn(folder_.path() / "combined timeline.WQpkg"),
              (std::vector<std::string>{"MOVIE DATA folder", "combined timeline.TLcodes"}));
    EXPECT_EQ(TIMELINE__g_dont_link_timeline_with_movie_when_creating_package, 0);
    NSOPENPANEL__g_remember_CHECK_BOX_state__dont_do_movies_for_COMBINE_Timelines_ = 0;
}

}  // namespace
