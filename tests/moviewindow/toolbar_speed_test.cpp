#include "moviewindow/toolbar_speed.h"

#include "tests/timeline/movie_timeline_fixture.h"

#include "core/window_calls.h"
#include "platform/media/movie.h"

namespace {

class ToolbarSpeed : public MovieTimelineTest {
protected:
    ToolbarSpeed() : MovieTimelineTest("toolbar_speed") { ShowWindow(timeline.window_ref()); }
    Movie movie() const { return movie_->quickTimeMovie(); }
};

}  // namespace

TEST_F(ToolbarSpeed, TheRateIsTheFactorInFixedPointTruncated)
{
    struct Case {
        double factor;
        Fixed rate;
    };
    const Case cases[] = {{1.0, 0x10000}, {0.5, 0x8000}, {1.0 / 3.0, 21845}, {-1.0, -0x10000}, {0.0, 0}};
    for (const UInt8 appendSlow : {0, 1}) {
        timeline.Settings__set_state_APPEND_SLOW(appendSlow);
        for (const Case& c : cases)
            EXPECT_EQ(TOOLBAR__Get_preferred_Movie_Rate_from_Toolbar_as_Fixed(movie(), c.factor), c.rate) << c.factor;
    }
    EXPECT_EQ(TOOLBAR__Get_preferred_Movie_Rate_from_Toolbar_as_Fixed(nullptr, 1.0), 0);
}

TEST_F(ToolbarSpeed, APausedMovieOnlyGetsItsPreferredRateAPlayingOneAlsoItsRate)
{
    Set_Movie_Speed_to_Toolbar_speed_Control_Value(movie(), 0.5);
    EXPECT_EQ(GetMoviePreferredRate(movie()), 0x8000);
    EXPECT_EQ(movie_->rate(), 0.0f);

    movie_->setRate(1.0f);
    Set_Movie_Speed_to_Toolbar_speed_Control_Value(movie(), 2.0);
    EXPECT_EQ(GetMoviePreferredRate(movie()), 0x20000);
    EXPECT_EQ(movie_->rate(), 2.0f);
    Set_Movie_Speed_to_Toolbar_speed_Control_Value(nullptr, 2.0);   // nothing to act on
}

TEST_F(ToolbarSpeed, EveryMovieWindowGoesBackToTheToolbarSpeed)
{
    SetMoviePreferredRate(movie(), 0x30000);
    Set_All_Movie_Speeds();
    EXPECT_EQ(GetMoviePreferredRate(movie()), 0x10000);
}

TEST_F(ToolbarSpeed, TheAppendSlowValueIsThatOfTheFrontTimeline)
{
    for (const UInt8 state : {1, 0}) {
        timeline.Settings__set_state_APPEND_SLOW(state);
        EXPECT_EQ(Get_Append_Slow_Control_Value_for_front_TimeLine_W(), state);
    }
    timeline.Settings__set_state_APPEND_SLOW(1);
    HideWindow(timeline.window_ref());
    WINDOW_LIST_PRV__Remove_Window(timeline.window_ref());
    EXPECT_EQ(Get_Append_Slow_Control_Value_for_front_TimeLine_W(), 0);   // no timeline window
    WINDOW_LIST_PRV__Add_Window(timeline.window_ref(), TIMELINE_WINDOW, &timeline, TIMELINE_WINDOW);
}
