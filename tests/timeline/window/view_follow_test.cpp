// The view following the playing movie under a fake clock: paging on, stopping at the last page,
// looping, leaving a movie stopped mid-view alone, and two timelines playing at once; starting,
// stopping and preparing the source movie, and the redraw after the view changed.
#include "tests/timeline/blank_movie.h"
#include "core/window_types.h"
#include "movie/movie_controller_additions.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/view_hosting.h"
#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"
#include "support/environment.h"
#include "model/timeline/time_line.h"
#include "timeline/window/attached_movie.h"
#include "timeline/window/play_head.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window_state.h"
#include "timeline/window/view_follow.h"
#include "ui/windows/play_head_line_window.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/carbon_host_window.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// A registered timeline window linked to a 60 s movie (time scale 600) that plays nothing, viewing
// 0 to 10 s.
struct PlayingTimeline {
    PlayingTimeline(const fs::path& folder, int n)
    {
        qtMovie = Make_Blank_Movie(folder / ("movie" + std::to_string(n) + ".mov"), 36000);
        const Rect bounds{100, 100, 500, 900};
        timeline->set_window_ref(WINDOW__Create_Carbon_Host_Window(bounds, NSWindowStyleMaskTitled));
        timeline->set_ns_window(NSWindow::fromWindowRef(timeline->window_ref()));
        WINDOW_LIST_PRV__Add_Window(timeline->window_ref(), TIMELINE_WINDOW, timeline.get(), TIMELINE_WINDOW);
        NSWindow* host = nullptr;
        WindowRef movieWindow = nullptr;
        Create_new_Source_Movie_Class_Window(movieWindow, host);
        timeline->set_source_movie_window(movieWindow);
        if (Source_Movie_Class__* source = timeline->Get_Source_Movie_Class())
            source->qt_movie = CFRef<QTMovie*>::retain(qtMovie);
        PLAY_HEAD__Create_LINE_Window(*timeline);
        Initialise_Code_Instance_Attached_Movie_Times(*timeline);
        view(0, 0, 10);
    }
    ~PlayingTimeline()
    {
        DisposeWindow(timeline->source_movie_window());
        timeline.reset();
        CFRelease(qtMovie);
    }

    Movie movie() const { return qtMovie->quickTimeMovie(); }

    void view(double start, double play, double end) { timeline->Set_Movie_Times(start, play, end, 1); }

    double viewStart()
    {
        double start = 0, play = 0, end = 0;
        timeline->Get_Movie_Times(start, play, end);
        return start;
    }

    double seconds() const { return GetMovieTime(movie(), nullptr) / 600.0; }

    std::unique_ptr<Time_Line__> timeline = std::make_unique<Time_Line__>();
    QTMovie* qtMovie = nullptr;
};

class ViewFollow : public testing::Test {
protected:
    ViewFollow()
    {
        platform::setScreenService(&screens_);
        folder_ = fs::temp_directory_path() / ("qm_view_follow_" + std::to_string(getpid()));
        fs::create_directories(folder_);
        first = std::make_unique<PlayingTimeline>(folder_, 1);
    }
    ~ViewFollow() override
    {
        second.reset();
        first.reset();
        fs::remove_all(folder_);
        platform::setScreenService(nullptr);
    }

    // Lets the movies play for the seconds, then runs the idle follow and its deferred page.
    void playFor(double seconds)
    {
        clock.advance(seconds);
        Update_Each_Timeline_LINE_and_THUMB_and_TIME_during_null(0);
        testsupport::runUntil([] { return false; }, 0.1);
    }

    testsupport::ScopedFakeClock clock;
    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)}}};
    fs::path folder_;
    std::unique_ptr<PlayingTimeline> first;
    std::unique_ptr<PlayingTimeline> second;
};

}  // namespace

TEST_F(ViewFollow, ReachingTheViewEndPagesOnAndKeepsPlaying)
{
    StartMovie(first->movie());
    playFor(4);
    EXPECT_EQ(first->viewStart(), 0);
    playFor(7);   // stops exactly at 10 s, the end of the view
    EXPECT_EQ(first->viewStart(), 10);
    EXPECT_EQ(first->seconds(), 10);
    EXPECT_NE(GetMovieRate(first->movie()), 0);
    EXPECT_EQ(first->timeline->window_state().c_stopped_at_end_while_playing, 1);
    playFor(3);
    EXPECT_EQ(first->seconds(), 13);
}

TEST_F(ViewFollow, TheLastPageStopsAndTheFollowStaysIdle)
{
    first->view(50, 50, 60);
    StartMovie(first->movie());
    playFor(11);
    EXPECT_EQ(GetMovieRate(first->movie()), 0);
    EXPECT_EQ(first->seconds(), 60);
    EXPECT_EQ(first->viewStart(), 50);
    EXPECT_EQ(first->timeline->window_state().c_follow_stopped_count, 1000);
}

TEST_F(ViewFollow, WithLoopOnTheViewStartsAgain)
{
    QTMovie_KQMovieControllerAdditions::setKq_movieLoop(first->qtMovie, true);
    first->view(20, 20, 30);
    StartMovie(first->movie());
    playFor(10);
    playFor(1);
    EXPECT_EQ(first->viewStart(), 20);
    EXPECT_GE(first->seconds(), 20);
    EXPECT_LT(first->seconds(), 30);
    EXPECT_NE(GetMovieRate(first->movie()), 0);
    EXPECT_EQ(first->timeline->window_state().c_stopped_at_end_while_playing, 0);
}

TEST_F(ViewFollow, NothingPagesForAMovieStoppedMidViewOrASingleInstancePlaying)
{
    StartMovie(first->movie());
    playFor(4);
    StopMovie(first->movie());
    playFor(10);
    EXPECT_EQ(first->viewStart(), 0);

    first->timeline->window_state().c_instance_play_stop_secs = 12;
    StartMovie(first->movie());
    playFor(7);
    EXPECT_EQ(first->viewStart(), 0);
    EXPECT_EQ(first->seconds(), 10);
}

TEST_F(ViewFollow, TwoTimelinesPlayingAtOnceBothPageOn)
{
    second = std::make_unique<PlayingTimeline>(folder_, 2);
    second->view(0, 5, 10);
    StartMovie(first->movie());
    StartMovie(second->movie());
    playFor(11);
    EXPECT_EQ(first->viewStart(), 10);
    EXPECT_EQ(second->viewStart(), 10);
    EXPECT_NE(GetMovieRate(first->movie()), 0);
    EXPECT_NE(GetMovieRate(second->movie()), 0);
}

TEST_F(ViewFollow, ThePlayHeadLineFollowsTheMovieTime)
{
    first->timeline->ns_window()->orderFront();
    StartMovie(first->movie());
    playFor(5);
    double fraction = 0;
    const SInt32 x = Get_Position_of_time_line_Cursor(*first->timeline, fraction);
    EXPECT_DOUBLE_EQ(fraction, 0.5);
    EXPECT_EQ(first->timeline->window_state().c_last_playhead_x, x);
    EXPECT_EQ(first->timeline->window_state().c_LINE_CURSOR__ns_Window->parentWindow(), first->timeline->ns_window());
}

// The page is dropped, and a timeline opened meanwhile (often in the closed window's memory) is
// neither paged nor started.
TEST_F(ViewFollow, ThePageOfATimelineClosedMeanwhileIsDropped)
{
    StartMovie(first->movie());
    clock.advance(11);
    Update_Each_Timeline_LINE_and_THUMB_and_TIME_during_null(0);
    first.reset();
    second = std::make_unique<PlayingTimeline>(folder_, 2);
    testsupport::runUntil([] { return false; }, 0.1);
    EXPECT_EQ(GetMovieRate(second->movie()), 0);
    EXPECT_EQ(second->viewStart(), 0);
}

TEST_F(ViewFollow, StartingTheAttachedMovieGoesBackToTheViewStartOnlyWhenItLoopsAndStandsAtTheEnd)
{
    struct Case {
        bool loop;
        double play;
        double startsAt;
    };
    for (const Case c : {Case{false, 29.95, 29.95}, Case{true, 29.95, 20}, Case{true, 29.8, 29.8}}) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << " play-head " << c.play);
        QTMovie_KQMovieControllerAdditions::setKq_movieLoop(first->qtMovie, c.loop);
        first->view(20, c.play, 30);
        first->timeline->Start_Attached_Movie();
        EXPECT_NE(GetMovieRate(first->movie()), 0);
        EXPECT_NEAR(first->seconds(), c.startsAt, 1e-6);
        first->timeline->Start_Attached_Movie();   // playing already: no second start from the view start
        EXPECT_NEAR(first->seconds(), c.startsAt, 1e-6);
        first->timeline->Stop_Attached_Movie();
        EXPECT_EQ(GetMovieRate(first->movie()), 0);
    }
}

TEST_F(ViewFollow, SettingTheMovieControlMovesTheMovieUnlessTheTimelineCloses)
{
    Set_Movie_Control_To_Seconds(*first->timeline, 7.25);
    EXPECT_DOUBLE_EQ(first->seconds(), 7.25);
    first->timeline->set_is_closing(1);
    Set_Movie_Control_To_Seconds(*first->timeline, 3);
    first->timeline->set_is_closing(0);
    EXPECT_DOUBLE_EQ(first->seconds(), 7.25);
}

TEST_F(ViewFollow, PreparingToStartNeedsASourceMovieAndBringsItsMinimisedWindowBack)
{
    Time_Line__ withoutMovie;
    EXPECT_EQ(withoutMovie.Prepare_Attached_Movie_To_Start(0), -1);
    NSWindow* movieWindow = first->timeline->Get_Source_Movie_Class()->ns_window;
    movieWindow->orderFront();
    QWidget* shown = platform::hostWidgetOf(movieWindow);
    ASSERT_NE(shown, nullptr);
    shown->showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(movieWindow->isMiniaturized());
    EXPECT_EQ(first->timeline->Prepare_Attached_Movie_To_Start(1), 0);
    EXPECT_FALSE(movieWindow->isMiniaturized());
}

TEST_F(ViewFollow, AfterTheViewChangedElsewhereTheLineMovesAndTheMovieMayMoveAgain)
{
    first->timeline->ns_window()->orderFront();
    Update_Each_Timeline_LINE_and_THUMB_and_TIME_during_null(0);
    auto& state = first->timeline->window_state();
    state.c_dont_move_movie = 1;
    first->view(0, 0, 40);   // the movie stays at 0; the play-head line is still where 0 of 0..10 was
    const SInt32 before = state.c_last_playhead_x;
    first->timeline->MOVIE__VIEW__Update_TimeBar_Playhead_and_Scroll_bars_after_view_changed();
    double fraction = 0;
    EXPECT_EQ(state.c_last_playhead_x, Get_Position_of_time_line_Cursor(*first->timeline, fraction));
    EXPECT_EQ(state.c_dont_move_movie, 0);
    first->view(10, 10, 20);
    EXPECT_DOUBLE_EQ(first->seconds(), 10);
    EXPECT_EQ(before, state.c_last_playhead_x);   // 0 lies at the left edge of both views
}

TEST_F(ViewFollow, ShowingThePlayHeadMakesTheLineOpaqueAboveTheTimeline)
{
    first->timeline->ns_window()->orderFront();
    NSWindow* line = first->timeline->window_state().c_LINE_CURSOR__ns_Window;
    line->setAlphaValue(0.05);
    PLAY_HEAD__Position_Timeline_Cursor_window(*first->timeline, 0);   // hidden and detached
    ShowPlayhead(*first->timeline);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->alphaValue(), 1);
    EXPECT_EQ(line->parentWindow(), first->timeline->ns_window());
}

TEST_F(ViewFollow, TheFrontTimelinesPlayHeadIsTheFrontTimelineMovieTimeAndItsRowTellsIt)
{
    first->timeline->ns_window()->orderFront();
    first->view(0, 7.5, 10);
    EXPECT_DOUBLE_EQ(Get_Movie_Time_of_Front_Timeline(), 7.5);
    testsupport::scriptedPrompts().reset();
    DoMenu_Movie_Time_of_Front_Timeline();   // the developer row tells it
    ASSERT_FALSE(testsupport::scriptedPrompts().shown().empty());
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText, "Front timeline movie time: 7.50");
    second = std::make_unique<PlayingTimeline>(folder_, 2);
    second->view(0, 2, 10);
    second->timeline->ns_window()->orderFront();
    EXPECT_DOUBLE_EQ(Get_Movie_Time_of_Front_Timeline(), 2);
}
