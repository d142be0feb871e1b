// Where the program puts a timeline window and its source movie window: the best rectangles on a
// 1440 x 900 screen (usable from y 22 to 900), the pair moved there, and the movie scale that fits
// half the screen.
#include "tests/timeline/blank_movie.h"
#include "tests/timeline/shown_timeline_fixture.h"
#include "support/shown_code_buttons.h"

#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/toolbox/windows/window.h"
#include "timeline/window/timeline_window_state.h"
#include "timeline/window/window_placement.h"
#include "ui/windows/window_placement.h"
#include "ui/windows/window_registry.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>

TEST(WindowPlacement, TheMovieTakesTheLargestPowerOfTwoScaleWithinHalfTheScreen)
{
    const struct {
        SInt32 height, half, steps;
    } cases[] = {
        {240, 500, 1},    // 320 x 240 on 1000 usable pixels: 640 x 480
        {1080, 550, -1},  // 1920 x 1080 on 1100: 960 x 540
        {500, 500, 0},    {120, 1000, 3}, {4000, 500, -3}, {0, 500, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Half_Screen_Movie_Scale_Steps(c.height, c.half), c.steps) << c.height << " in " << c.half;
}

class TimelinePlacement : public ShownTimelineTest {
protected:
    TimelinePlacement()
    {
        Create_new_Source_Movie_Class_Window(movieRef_, movie_);
        movie_->setFrame_display(NSMakeRect(300, 500, 320, 240), false);
        ShowWindow(movieRef_);
        Link_Timeline_and_Source_Movie_Windows(window_, movieRef_, 1);
    }
    ~TimelinePlacement() override { movie_->close(); }

    SInt32 header() const
    {
        const Timeline_Window_State& bands = timeline_->window_state();
        return bands.ribbon_height + bands.header_height + bands.message_strip_height + bands.c_tab_strip_height +
               bands.time_bar_height + bands.row_height;
    }
    Rect bounds(WindowRef window, WindowRegionCode region)
    {
        Rect r{};
        EXPECT_EQ(GetWindowBounds(window, region, &r), noErr);
        return r;
    }

    WindowRef movieRef_ = nullptr;
    NSWindow* movie_ = nullptr;
};

TEST_F(TimelinePlacement, BelowItsMovieTheTimelineIsSizedForItsRows)
{
    const Rect movie = bounds(movieRef_, kWindowStructureRgn);
    ASSERT_GT(host_->barsAboveContentHeight(), 0);   // the menu bar and toolbar above the rows
    for (SInt32 rows : {3, 40}) {
        while (timeline_->Number_Code_Rows() < rows)
            timeline_->Add_Row();
        Rect r{};
        ASSERT_EQ(Get_Zoom_Rect_for_Time_Line_Window(*timeline_, r, 0), 0);
        EXPECT_EQ(r.top, movie.bottom + 22 + host_->barsAboveContentHeight()) << rows;
        EXPECT_EQ(r.left, 2) << rows;
        EXPECT_EQ(r.right - r.left, 1430) << rows;   // 1600 is more than 1440 - 10
        if (rows == 3)
            EXPECT_EQ(r.bottom - r.top, 10 * timeline_->window_state().row_height + header() + 16);
        else
            EXPECT_EQ(r.bottom, 890);
    }
}

class TimelineAlonePlacement : public ShownTimelineTest {};

TEST_F(TimelineAlonePlacement, WithoutAMovieTheTimelineKeepsItsHeight)
{
    Rect before{};
    EXPECT_EQ(GetWindowBounds(window_, kWindowContentRgn, &before), noErr);
    Rect r{};
    Get_Zoom_Rect_for_Time_Line_Window(*timeline_, r, 0);
    EXPECT_EQ((std::array{r.top, r.left, r.bottom, r.right}),
              (std::array<SInt16, 4>{before.top, 2, before.bottom, 1432}));
    Get_Zoom_Rect_for_Time_Line_Window(*timeline_, r, 0.5);
    EXPECT_EQ(r.right - r.left, 1430);   // half the screen is narrower than 1600
}

TEST_F(TimelinePlacement, ZoomingOutPutsTheMovieTopLeftAndTheTimelineBelowIt)
{
    ASSERT_EQ(Zoom_Window_out(*timeline_), 0);
    const Rect movieFrame = bounds(movieRef_, kWindowStructureRgn);
    const Rect movieContent = bounds(movieRef_, kWindowContentRgn);
    EXPECT_EQ(movieContent.left, 2);
    EXPECT_EQ(movieContent.top, 22 + (movieContent.top - movieFrame.top) - 1);
    const Rect timeline = bounds(window_, kWindowContentRgn);
    EXPECT_EQ(timeline.top, movieFrame.bottom + 22 + host_->barsAboveContentHeight());
    EXPECT_EQ(timeline.left, 2);
    EXPECT_EQ(timeline.right - timeline.left, 1430);
}

TEST_F(TimelinePlacement, WhileCodeButtonsAreShownZoomingOutLeavesThemUncovered)
{
    ASSERT_EQ(Zoom_Window_out(*timeline_), 0);
    const Rect movieAlone = WINDOW__Get_Screen_Rect(movieRef_);
    const Rect timelineAlone = WINDOW__Get_Screen_Rect(window_);
    const auto size = [](const Rect& r) { return std::array{r.right - r.left, r.bottom - r.top}; };
    const auto corners = [](const Rect& r) { return std::array{r.top, r.left, r.bottom, r.right}; };
    // Sharing an edge is no overlap.
    const auto overlap = [](const Rect& a, const Rect& b) {
        return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
    };
    struct Case {
        const char* what;
        Rect buttons;
        SInt16 movieTop, movieLeft;   // where the movie window goes
    };
    const Case cases[] = {
        {"a row over the movie's place: the movie goes below it", {100, 0, 160, 700}, 160, movieAlone.left},
        {"a column at the left: the movie goes beside it, the timeline below it", {22, 0, 500, 200}, movieAlone.top, 200},
        {"buttons clear of both", {100, 1000, 150, 1400}, movieAlone.top, movieAlone.left},
    };
    for (const Case& c : cases) {
        const ShownCodeButtons shown(c.buttons);
        ASSERT_EQ(Zoom_Window_out(*timeline_), 0);
        const Rect movie = WINDOW__Get_Screen_Rect(movieRef_);
        const Rect timeline = WINDOW__Get_Screen_Rect(window_);
        EXPECT_EQ((std::array{movie.top, movie.left}), (std::array{c.movieTop, c.movieLeft})) << c.what;
        EXPECT_FALSE(overlap(movie, c.buttons)) << c.what;
        EXPECT_FALSE(overlap(timeline, c.buttons)) << c.what;
        EXPECT_FALSE(overlap(timeline, movie)) << c.what;
        EXPECT_EQ(size(movie), size(movieAlone)) << c.what;
        EXPECT_EQ(size(timeline), size(timelineAlone)) << c.what;
        EXPECT_GE(timeline.top, movie.bottom) << c.what << ": the timeline stays below its movie";
    }
    ASSERT_EQ(Zoom_Window_out(*timeline_), 0);
    EXPECT_EQ(corners(WINDOW__Get_Screen_Rect(movieRef_)), corners(movieAlone)) << "without a code window the places come back";
    EXPECT_EQ(corners(WINDOW__Get_Screen_Rect(window_)), corners(timelineAlone));
}

TEST_F(TimelinePlacement, ItsOwnSettingsPutTheTimelineBesideItsMovieOrDownAtTheScreenBottom)
{
    auto& state = timeline_->window_state();
    const Rect movie = bounds(movieRef_, kWindowContentRgn);
    state.c_place_beside_movie = 1;
    Rect r{};
    Get_Zoom_Rect_for_Time_Line_Window(*timeline_, r, 0);
    EXPECT_EQ((std::array{r.top, r.left, r.bottom, r.right}),
              (std::array<SInt16, 4>{movie.top, static_cast<SInt16>(movie.right + 2), movie.bottom, 1435}));

    state.c_place_at_screen_bottom = 1;
    Get_Zoom_Rect_for_Time_Line_Window(*timeline_, r, 0);
    EXPECT_EQ(r.bottom, 900);
    EXPECT_EQ(r.bottom - r.top, movie.bottom - movie.top);
    ASSERT_EQ(Get_Zoom_Rect_For_Attached_Movie_Window(*timeline_, r), 1);
    EXPECT_EQ(r.bottom, 900);
    EXPECT_EQ(r.bottom - r.top, movie.bottom - movie.top);
}

TEST(WindowPlacement, ARectangleMovesDownToTheBottomOfTheScreenHoldingMostOfIt)
{
    platform::FixedScreens screens{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)},
                                    {NSMakeRect(1440, 300, 1000, 700), NSMakeRect(1440, 300, 1000, 700)}}};
    platform::setScreenService(&screens);
    const struct {
        Rect in;
        SInt32 result;
        Rect out;
    } cases[] = {
        {{100, 100, 300, 500}, 0, {700, 100, 900, 500}},
        {{100, 1300, 300, 1900}, 0, {400, 1300, 600, 1900}},   // most of it on the second screen, 300 higher
        {{100, 3000, 300, 3100}, -1, {100, 3000, 300, 3100}},  // on no screen: unchanged
    };
    for (const auto& c : cases) {
        Rect r = c.in;
        EXPECT_EQ(ZOOM__Move_Rect_to_the_BOTTOM_of_the_best_available_screen(r), c.result);
        EXPECT_EQ((std::array{r.top, r.left, r.bottom, r.right}),
                  (std::array{c.out.top, c.out.left, c.out.bottom, c.out.right}))
            << c.in.left;
    }
    platform::setScreenService(nullptr);
}

TEST_F(TimelinePlacement, TheFrontSourceMovieStepsItsSizeAndItsWindowFitsTheMovieOnItsBar)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qm_source_steps_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    QTMovie* qtMovie = Make_Blank_Movie(folder / "movie.mov", 6000);   // 160 x 120
    Source_Movie_Class__* source = nullptr;
    ASSERT_EQ(Get_Window_Object_Ptr(movieRef_, &source), 1);
    ASSERT_EQ(source->QTMOVIE__Attach_Movie_to_Window(qtMovie, CFSTR("movie"), Rect{}), 0);
    SelectWindow(movieRef_);
    const struct {
        SInt32 step, width, height;
    } steps[] = {{1, 320, 240}, {1, 640, 480}, {-1, 320, 240}};   // halved only above 450 pixels
    for (const auto& s : steps) {
        EXPECT_EQ(Reduce_Increase_Front_source_Movie_Size(s.step), 0);
        const Rect content = bounds(movieRef_, kWindowContentRgn);
        EXPECT_EQ(content.right - content.left, s.width) << s.step;
        EXPECT_EQ(content.bottom - content.top, s.height + source->Bottom_Bar_Height()) << s.step;
    }
    CFRelease(qtMovie);
    std::filesystem::remove_all(folder);
}
