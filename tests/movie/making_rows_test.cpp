// Instance movies made straight from timeline rows: which instances go in, the window's title, the
// made movie's length and markers, and the temporary row left behind.
#include "making_timeline_fixture.h"

#include "core/window_types.h"
#include "movie/making/movies_from_rows.h"
#include "movie/player/movie_display.h"
#include "platform/appkit/prompt.h"
#include "platform/appkit/window.h"
#include "platform/media/qtmovie.h"
#include "support/environment.h"
#include "timeline/instance.h"
#include "timeline/source_movie_window.h"
#include "timeline/time_line.h"
#include "ui/window_registry.h"

#include <vector>

namespace {

std::string windowTitle(WindowRef ref)
{
    CFStringRef title = nullptr;
    CopyWindowTitleAsCFString(ref, &title);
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
        timeline.changed_since_save = 0;
        timeline.instances_changed = 0;
    }
};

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
        EXPECT_EQ(display->marker_Count, SInt32(c.markers.size()) - 1) << c.title;
        ASSERT_EQ(display->markerProportions().size(), c.markers.size()) << c.title;
        for (size_t k = 0; k < c.markers.size(); ++k)
            EXPECT_NEAR(display->markerProportions()[k], c.markers[k], 1e-6) << c.title << " marker " << k;
    }
}

TEST_F(MakingRowsTest, SelectedInstancesGoThroughATemporaryRowThatIsRemoved)
{
    timeline.changed_since_save = 1;
    WindowRef window = nullptr;
    Movie movie = nullptr;
    ASSERT_EQ(MAKE_MOVIE_from_rows_OPTIONS_STAGE_2(timeline, 1, 0, window, movie), 0);
    EXPECT_EQ(windowTitle(window), "all selected instances");
    EXPECT_NEAR(seconds(movie), 4, 0.01);   // 1-3 and 2-4 merged, then 6-7
    EXPECT_EQ(Movie_Display_Object(window)->marker_Count, 2);
    EXPECT_EQ(timeline.Number_Code_Rows(), 2);
    EXPECT_EQ(timeline.changed_since_save, 1);
    EXPECT_EQ(timeline.instances_changed, 0);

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
    timeline.movie_making_mode = 4;
    EXPECT_EQ(MAKE_MOVIE_from_TL_row_Instances_STAGE_1(timeline, 0, 0, 1), nullptr);
    const auto& shown = testsupport::scriptedPrompts().shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown.back().alert.messageText.find("Create option not implemented."), std::string::npos);

    timeline.movie_making_mode = 2;
    const Movie movie = MAKE_MOVIE_from_TL_row_Instances_STAGE_1(timeline, 0, 0, 1);
    ASSERT_NE(movie, nullptr);
    EXPECT_NEAR(seconds(movie), 5, 0.01);
}

}  // namespace
