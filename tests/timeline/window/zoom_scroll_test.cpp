// Zooming and scrolling the view of a timeline with a source movie: the play-head and the view stay
// exact in movie units over many steps, on short and on ten-hour movies.
#include "tests/timeline/blank_movie.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"
#include "model/timeline/time_line.h"
#include "timeline/window/scrollers.h"
#include "timeline/window/time_bar_zoom.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window_state.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

class ZoomAndScroll : public testing::Test {
protected:
    ZoomAndScroll() { folder_ = fs::temp_directory_path() / ("qm_zoom_scroll_" + std::to_string(getpid())); }
    ~ZoomAndScroll() override
    {
        if (timeline_.source_movie_window())
            DisposeWindow(timeline_.source_movie_window());
        if (movie_)
            CFRelease(movie_);
        fs::remove_all(folder_);
    }

    // Links a blank movie of the given length in units of 1/600 s and puts the whole of it in view.
    void link(long long units)
    {
        fs::create_directories(folder_);
        movie_ = Make_Blank_Movie(folder_ / "movie.mov", units);
        NSWindow* host = nullptr;
        WindowRef movieWindow = nullptr;
        Create_new_Source_Movie_Class_Window(movieWindow, host);
        timeline_.set_source_movie_window(movieWindow);
        Source_Movie_Class__* source = timeline_.Get_Source_Movie_Class();
        ASSERT_NE(source, nullptr);
        source->qt_movie = CFRef<QTMovie*>::retain(movie_);
        Initialise_Code_Instance_Attached_Movie_Times(timeline_);
    }
    Movie movie() const { return movie_->quickTimeMovie(); }
    void playAt(TimeValue units)
    {
        SetMovieTimeValue(movie(), units);
    }
    void view(double& start, double& play, double& end) { timeline_.Get_Movie_Times(start, play, end); }

    fs::path folder_;
    QTMovie* movie_ = nullptr;
    Time_Line__ timeline_;
};

}  // namespace

TEST_F(ZoomAndScroll, SettingTheViewKeepsThePlayHeadOnItsUnit)
{
    link(600 * 60);
    double start = 0, play = 0, end = 0;
    for (TimeValue units = 0; units <= 600 * 60; units += 7) {
        playAt(units);
        view(start, play, end);
        timeline_.Set_Movie_Times(start, play, end, 1);
        ASSERT_EQ(GetMovieTime(movie(), nullptr), units);
    }
}

TEST_F(ZoomAndScroll, ManyStepsInAndOutLeaveThePlayHeadAndReturnToTheWholeMovie)
{
    struct Case {
        long long units;   // the movie's length at 600 per second
        TimeValue play;
        int steps;
    };
    for (const Case& c : {Case{600 * 10, 4321, 1000}, Case{600 * 600, 600 * 123 + 7, 1000},
                          Case{600LL * 36000, 600 * 35999 + 599, 1000}, Case{600LL * 36000, 1, 40}}) {
        SCOPED_TRACE(c.units);
        if (timeline_.source_movie_window()) {
            DisposeWindow(timeline_.source_movie_window());
            timeline_.set_source_movie_window(nullptr);
            CFRelease(movie_);
        }
        link(c.units);
        const double duration = c.units / 600.0;
        playAt(c.play);
        double start = 0, play = 0, end = 0;
        for (int i = 0; i < c.steps; ++i)
            Zoom_Time_Bar(timeline_, 1, 0, 1);
        view(start, play, end);
        EXPECT_EQ(GetMovieTime(movie(), nullptr), c.play);
        EXPECT_LE(start, play);
        EXPECT_GE(end, play);
        const double shortest = timeline_.window_state().minimum_view_span;
        const double expected = std::max(duration / std::pow(1.03, c.steps), shortest);
        EXPECT_NEAR(end - start, expected, 2.0 / 600 + expected * 1e-9);
        for (int i = 0; i < c.steps; ++i)
            Zoom_Time_Bar(timeline_, 0, 0, 1);
        view(start, play, end);
        EXPECT_EQ(GetMovieTime(movie(), nullptr), c.play);
        if (c.steps >= 1000) {
            EXPECT_EQ(start, 0);
            EXPECT_EQ(end, duration);
        } else {
            EXPECT_NEAR(end - start, duration, 2.0 / 600 * c.steps);
        }
    }
}

TEST_F(ZoomAndScroll, PagingAndStepsSidewaysComeBackExactly)
{
    link(600LL * 36000);
    playAt(600 * 18000);
    double start = 0, play = 0, end = 0;
    for (int i = 0; i < 300; ++i)
        Zoom_Time_Bar(timeline_, 1, 0, 1);
    view(start, play, end);
    const double firstStart = start, firstEnd = end;
    for (int i = 0; i < 1000; ++i)
        timeline_.Scroll_Code_Section_LEFT_RIGHT_of_Time_Line_Window(1, 1, 0, 1);
    for (int i = 0; i < 1000; ++i)
        timeline_.Scroll_Code_Section_LEFT_RIGHT_of_Time_Line_Window(0, 1, 0, 1);
    for (int i = 0; i < 50; ++i)
        timeline_.Scroll_Code_Section_LEFT_RIGHT_of_Time_Line_Window(1, 1, 1, 1);
    for (int i = 0; i < 50; ++i)
        timeline_.Scroll_Code_Section_LEFT_RIGHT_of_Time_Line_Window(0, 1, 1, 1);
    view(start, play, end);
    EXPECT_NEAR(start, firstStart, 1.0 / 600);
    EXPECT_NEAR(end - start, firstEnd - firstStart, 1.0 / 600);
    EXPECT_GE(play, start);   // the play-head is kept inside the view
    EXPECT_LE(play, end);

    // The scroll bar's value puts the view where it says, the play-head held inside.
    NSScroller__update_TIMELINE_VIEW_after_HORIZONTAL_scrollbar_adjustment(timeline_, 1);
    view(start, play, end);
    EXPECT_EQ(end, 36000);
    EXPECT_NEAR(end - start, firstEnd - firstStart, 1.0 / 600);
    EXPECT_GE(play, start);
    NSScroller__update_TIMELINE_VIEW_after_HORIZONTAL_scrollbar_adjustment(timeline_, 0);
    view(start, play, end);
    EXPECT_EQ(start, 0);
    EXPECT_LE(play, end);
}

TEST_F(ZoomAndScroll, APinchZoomsOneStepByItsGatheredMagnification)
{
    link(600 * 600);
    playAt(600 * 300);
    struct Case {
        float magnification;
        double widthRatio;   // the view's width after the pinch over its width before
    } cases[] = {{50, 1 / 1.1}, {-50, 1.1}, {250, 1 / 1.5}};
    for (const Case& c : cases) {
        double start = 0, play = 0, end = 0;
        view(start, play, end);
        const double before = end - start;
        EXPECT_EQ(NSEVENT__Magnify_Event(timeline_, c.magnification), c.magnification > 0);
        view(start, play, end);
        EXPECT_NEAR((end - start) / before, c.widthRatio, 1e-3) << c.magnification;
        EXPECT_EQ(timeline_.window_state().c_magnify_accumulated, 0);
    }
}
