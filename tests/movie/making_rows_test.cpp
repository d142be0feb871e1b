// Instance movies made straight from timeline rows: which instances go in, the window's title, the
// made movie's length and markers, and the temporary row left behind.
#include "making_timeline_fixture.h"

#include "core/services.h"
#include "core/window_types.h"
#include "moviemaking/making/movies_from_rows.h"
#include "moviewindow/movie_display.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "platform/media/qtmovie.h"
#include "support/environment.h"
#include "support/scoped_preference.h"
#include "model/timeline/instance.h"
#include "model/timeline/time_line.h"
#include "ui/dialogs/ns_progress_window.h"
#include "ui/port_accessors.h"
#include "ui/windows/window_registry.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

std::string windowTitle(WindowRef ref)
{
    CFStringRef title = nullptr;
    EXPECT_EQ(CopyWindowTitleAsCFString(ref, &title), noErr);
    const auto owned = CFRef<CFStringRef>::adopt(title);
    return owned ? CFStringToUTF8(owned.get()) : std::string();
}

class MakingRowsTest : public MakingTimelineFixture {
protected:
    MakingRowsTest()
    {
        // Attack: 1-3 selected, 4-5 not, 6-7 selected; Defence: 2-4 selected (selected second).
        instance(1, 1, 3, 1, true);
        instance(1, 4, 5, 0, false);
        instance(1, 6, 7, 3, true);
        instance(2, 2, 4, 2, true);
        timeline.set_changed_since_save(0);
        timeline.set_instances_changed(0);
        g_remember_last_DRAGGED_position_of_a_MOVIE_DISPLAY_WINDOW = Rect{};
    }
    ~MakingRowsTest() override
    {
        coreServices() = savedCoreServices_;
        std::filesystem::remove_all(folder_ / "Instance F");
    }

    const ScopedPreference stillSeconds_{CFSTR("Movies"), CFSTR("duration_of_text_movies_for_instances")};
    const CoreServices savedCoreServices_ = coreServices();

    // Deletes every remembered window position and movie height.
    static void forgetRememberedWindows()
    {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(platform::preferencesFolder(), error)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("window pos T_") || name.starts_with("movie height Type "))
                std::filesystem::remove(entry.path(), error);
        }
    }

    static SInt32 openMovieWindows()
    {
        SInt32 count = 0;
        for (NSWindow* window : NSWindow::windows())
            count += windowType_F(window) == MOVIE_DISPLAY_WINDOW;
        return count;
    }
};

Rect contentOf(WindowRef window)
{
    Rect bounds{};
    EXPECT_EQ(GetWindowBounds(window, kWindowContentRgn, &bounds), noErr);
    return bounds;
}

TEST_F(MakingRowsTest, ModesTakeTheirInstancesTitleAndMarkers)
{
    struct Case {
        SInt32 mode, instance, row;
        std::string title;
        double seconds;
        std::vector<double> markers;
    };
    const std::vector<Case> cases{
        {kRowMovieOneRow, 3, 1, "Attack #3", 1, {0, 1}},
        {kRowMovieOneRow, 0, 1, "Attack ALL", 4, {0, 0.5, 0.75, 1}},
        {kRowMovieOneRow, 0, 1, "Attack ALL [2]", 4, {0, 0.5, 0.75, 1}},
        {kRowMovieSequentialRows, 0, 0, "sequential selected rows", 5, {0, 0.4, 0.6, 1}},
        {kRowMovieSelectionOrder, 0, 0, "selection order", 5, {0, 0.4, 0.8, 1}},
    };
    for (const Case& c : cases) {
        WindowRef window = nullptr;
        Movie movie = nullptr;
        ASSERT_EQ(MAKE_MOVIE_from_TL_instance_or_row_STAGE_3(timeline, c.instance, c.row, c.mode, 0, window, movie), 0)
            << c.title;
        ASSERT_TRUE(window && movie) << c.title;
        EXPECT_EQ(windowTitle(window), c.title);
        EXPECT_NEAR(seconds(movie), c.seconds, 0.01) << c.title;
        const Movie_Display_Class__* display = Movie_Display_Object(window);
        // The window shows the movie in a movie view of its own.
        ASSERT_TRUE(display->qt_Movie_View && display->qt_Movie_MD) << c.title;
        EXPECT_EQ(display->qt_Movie_MD->quickTimeMovie(), movie) << c.title;
        EXPECT_EQ(display->marker_Count, SInt32(c.markers.size()) - 1) << c.title;
        ASSERT_EQ(display->markerProportions().size(), c.markers.size()) << c.title;
        for (size_t k = 0; k < c.markers.size(); ++k)
            EXPECT_NEAR(display->markerProportions()[k], c.markers[k], 1e-6) << c.title << " marker " << k;
    }
}

TEST_F(MakingRowsTest, SelectedInstancesGoThroughATemporaryRowThatIsRemoved)
{
    timeline.set_changed_since_save(1);
    WindowRef window = nullptr;
    Movie movie = nullptr;
    ASSERT_EQ(MAKE_MOVIE_from_rows_OPTIONS_STAGE_2(timeline, 1, 0, window, movie), 0);
    EXPECT_EQ(windowTitle(window), "all selected instances");
    EXPECT_NEAR(seconds(movie), 4, 0.01);   // 1-3 and 2-4 merged, then 6-7
    EXPECT_EQ(Movie_Display_Object(window)->marker_Count, 2);
    EXPECT_EQ(timeline.Number_Code_Rows(), 2);
    EXPECT_EQ(timeline.changed_since_save(), 1);
    EXPECT_EQ(timeline.instances_changed(), 0);

    ASSERT_EQ(MAKE_MOVIE_from_rows_OPTIONS_STAGE_2(timeline, 1, 1, window, movie), 0);
    EXPECT_EQ(windowTitle(window), "movie for export");
}

TEST_F(MakingRowsTest, NothingSelectedOrNothingCoveredMakesNothing)
{
    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();
    for (SInt32 row = 1; row <= 2; ++row)
        for (SInt32 n = 1; n <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++n)
            timeline.Get_instance_struct_Handle(row, n)->selected = 0;
    WindowRef window = nullptr;
    Movie movie = nullptr;
    struct Case {
        SInt32 option;
        std::string message;
    };
    for (const Case& c : {Case{1, "There are no instances selected."}, Case{2, "Select some instances first."}}) {
        EXPECT_EQ(MAKE_MOVIE_from_rows_OPTIONS_STAGE_2(timeline, c.option, 0, window, movie), 1) << c.option;
        EXPECT_EQ(window, nullptr);
        ASSERT_FALSE(prompts.shown().empty());
        EXPECT_NE(prompts.shown().back().alert.messageText.find(c.message), std::string::npos) << c.option;
    }
    EXPECT_EQ(timeline.Number_Code_Rows(), 2);

    // 0.03 s before the end of the 10 s movie does not cover it; a deleted instance neither.
    const SInt32 late = timeline.Add_Instance(2, 9.97, 10, 0, 0);
    EXPECT_EQ(MAKE_MOVIE_from_TL_instance_or_row_STAGE_3(timeline, late, 2, kRowMovieOneRow, 0, window, movie), 1);
    timeline.Get_instance_struct_Handle(1, 1)->start_time = 3.6e7;
    EXPECT_EQ(MAKE_MOVIE_from_TL_instance_or_row_STAGE_3(timeline, 1, 1, kRowMovieOneRow, 0, window, movie), 1);
}

TEST_F(MakingRowsTest, EntryFollowsTheCreateOption)
{
    timeline.set_movie_making_mode(4);
    EXPECT_EQ(MAKE_MOVIE_from_TL_row_Instances_STAGE_1(timeline, 0, 0, 1), nullptr);
    const auto& shown = testsupport::scriptedPrompts().shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown.back().alert.messageText.find("Create option not implemented."), std::string::npos);

    timeline.set_movie_making_mode(2);
    const Movie movie = MAKE_MOVIE_from_TL_row_Instances_STAGE_1(timeline, 0, 0, 1);
    ASSERT_NE(movie, nullptr);
    EXPECT_NEAR(seconds(movie), 5, 0.01);
}

TEST_F(MakingRowsTest, OptionThreePutsAStillWithTheTextBeforeEachClip)
{
    stillSeconds_.setDouble(1.0);
    timeline.set_changed_since_save(1);
    WindowRef window = nullptr;
    Movie movie = nullptr;
    ASSERT_EQ(MAKE_MOVIE_from_rows_OPTIONS_STAGE_2(timeline, 3, 0, window, movie), 0);
    ASSERT_TRUE(window && movie);
    EXPECT_EQ(windowTitle(window), "selected instances + text");
    // Clips 1-4 (1-3 and 2-4 merged) and 6-7, each after about a second of stills.
    EXPECT_NEAR(seconds(movie), 4 + 2 * 0.99, 0.02);
    const std::vector<double>& markers = Movie_Display_Object(window)->markerProportions();
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_NEAR(markers[1], 4.0 / 6, 1e-6);
    EXPECT_NEAR(markers[2], 1.0, 1e-6);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(g_progress_cl_create_text_movie, nullptr);
    EXPECT_EQ(timeline.Number_Code_Rows(), 2);
    EXPECT_EQ(timeline.changed_since_save(), 1);
}

TEST_F(MakingRowsTest, TheMovieWithTextShowsItsWindowOnlyOnceItHasItsStills)
{
    stillSeconds_.setDouble(1.0);
    static bool shownWhileBuilding;
    shownWhileBuilding = false;
    coreServices().Handle_Pending_Events = []() -> SInt32 {
        for (NSWindow* window : NSWindow::windows())
            if (windowType_F(window) == MOVIE_DISPLAY_WINDOW && window->isVisible())
                shownWhileBuilding = true;
        return 0;
    };
    WindowRef window = nullptr;
    Movie movie = nullptr;
    ASSERT_EQ(MAKE_MOVIE_from_rows_OPTIONS_STAGE_2(timeline, 3, 0, window, movie), 0);
    EXPECT_FALSE(shownWhileBuilding);
    EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(MakingRowsTest, CancellingTheTextLeavesNoWindow)
{
    stillSeconds_.setDouble(1.0);
    coreServices().Handle_Pending_Events = []() -> SInt32 {
        if (g_progress_cl_create_text_movie)
            g_progress_cl_create_text_movie->controller()->cancelButton()->performClick();
        return 0;
    };
    timeline.set_movie_making_mode(3);
    EXPECT_EQ(MAKE_MOVIE_from_TL_row_Instances_STAGE_1(timeline, 0, 0, 1), nullptr);
    EXPECT_EQ(openMovieWindows(), 0);
    EXPECT_EQ(g_make_text_movie_just_cancelled, 0);
    EXPECT_EQ(g_progress_cl_create_text_movie, nullptr);
    EXPECT_EQ(timeline.Number_Code_Rows(), 2);
}

TEST_F(MakingRowsTest, InstanceMoviesOpenTopRightThenStepLeftAndDown)
{
    const ScopedPreference kept(CFSTR("Windows"), CFSTR("maximum_number_of_instance_movies"));
    kept.setInteger(10);
    forgetRememberedWindows();
    WindowRef first = nullptr, second = nullptr;
    Movie movie = nullptr;
    ASSERT_EQ(MAKE_MOVIE_from_TL_instance_or_row_STAGE_3(timeline, 1, 1, kRowMovieOneRow, 0, first, movie), 0);
    ASSERT_EQ(MAKE_MOVIE_from_TL_instance_or_row_STAGE_3(timeline, 3, 1, kRowMovieOneRow, 0, second, movie), 0);
    Rect box{};
    GetMovieBox(movie, &box);   // the source movie's box
    EXPECT_EQ(box.right - box.left, 160);
    EXPECT_EQ(box.bottom - box.top, 120);
    Rect frame{};
    EXPECT_EQ(GetWindowBounds(first, kWindowStructureRgn, &frame), noErr);
    const Rect area = Get_Available_Window_Position_Rect_Main_Screen();
    const Rect placed = contentOf(first);
    EXPECT_EQ(placed.left, area.right - (frame.right - frame.left) - 8);
    EXPECT_EQ(placed.top, area.top - Get_Screen_Bits_Bounds_Rect_CB().top + (placed.top - frame.top));
    ASSERT_EQ(openMovieWindows(), 2);
    EXPECT_EQ(contentOf(second).left, placed.left - 2);
    EXPECT_EQ(contentOf(second).top, placed.top + 2);
}

TEST_F(MakingRowsTest, StageOneCopiesTheInstanceAndTimelineIds)
{
    const Movie movie = MAKE_MOVIE_from_TL_row_Instances_STAGE_1(timeline, 1, 1, 1);
    ASSERT_NE(movie, nullptr);
    WindowRef window = nullptr;
    for (NSWindow* host : NSWindow::windows())
        if (windowType_F(host) == MOVIE_DISPLAY_WINDOW)
            window = host->windowRef_();
    const Movie_Display_Class__* display = Movie_Display_Object(window);
    ASSERT_NE(display, nullptr);
    ASSERT_GT(timeline.unique_ID()[0], 0);
    const instance_STRUCT* instance = timeline.Get_instance_struct_Handle(1, 1);
    ASSERT_GT(instance->unique_ID()[0], 0);
    EXPECT_EQ(std::memcmp(display->source_Instance_Unique_ID, instance->unique_ID(), instance->unique_ID()[0] + 1u), 0);
    EXPECT_EQ(std::memcmp(display->source_Timeline_Unique_ID, timeline.unique_ID(), timeline.unique_ID()[0] + 1u), 0);
}

TEST_F(MakingRowsTest, ExchangeWritesNumberedPartsAndKeepsExistingFiles)
{
    std::vector<std::string> written;
    for (int round = 0; round < 3; ++round) {
        if (round == 2) {
            std::ofstream(folder_ / "Instance F" / "Instance part 3") << "keep";
        }
        Movie movie = NewMovie(0);
        EXPECT_EQ(InsertMovieSegment(timeline.Get_Source_QuickTime_Movie(), movie, 0, 600, 0), noErr);
        std::string path;
        ASSERT_EQ(Exchange_Movie_from_memory_onto_disk_as_references_into_Timeline_source_Folder(timeline, movie, path), 0);
        EXPECT_NEAR(seconds(movie), 1, 0.01);
        DisposeMovie(movie);
        written.push_back(path);
    }
    const std::filesystem::path folder = folder_ / "Instance F";
    EXPECT_EQ(written, (std::vector<std::string>{(folder / "Instance part 1").string(), (folder / "Instance part 2").string(),
                                                 (folder / "Instance part 4").string()}));
    std::string kept;
    std::ifstream(folder / "Instance part 3") >> kept;
    EXPECT_EQ(kept, "keep");
    struct stat info{};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u);
}

}  // namespace
