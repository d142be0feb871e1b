#include "codewindow/full_screen_coding.h"

#include "codewindow/legacy/front_coding_mode.h"
#include "codewindow/legacy/code_input.h"
#include "codewindow/legacy/code_input_modes.h"
#include "codewindow/legacy/code_input_window.h"
#include "core/flags.h"
#include "movie/playing.h"
#include "movie/movie_control.h"
#include "platform/media/movie.h"

#include "movie/making_timeline_fixture.h"
#include "support/environment.h"
#include "moviewindow/movie_display.h"

#include <gtest/gtest.h>

namespace {

TEST(FullScreenCodingView, TheViewKeepsItsWidthAroundThePlayHead)
{
    struct Case {
        double play;
        double start;
        double end;
    };
    // A view of 10 s to 40 s before coding.
    for (const Case& c : {Case{95, 65, 95}, Case{20, 10, 40}, Case{5, 5, 35}, Case{40, 10, 40}}) {
        SCOPED_TRACE(c.play);
        const auto [start, end] = KQFullScreenCodingViewAround(10, 40, 30, c.play);
        EXPECT_DOUBLE_EQ(start, c.start);
        EXPECT_DOUBLE_EQ(end, c.end);
    }
}

class FullScreenCoding : public MakingTimelineFixture {
protected:
    FullScreenCoding()
    {
        Source_Movie_Class__* source = nullptr;
        Get_Window_Object_Ptr(movieWindow, &source);
        source->window_ref = movieWindow;
        source->ns_window = NSWindow::fromWindowRef(movieWindow);
        source->timeline_window = timeline.window_ref();
        source->ns_window->orderFront();
        testsupport::scriptedPrompts().reset();
    }
    ~FullScreenCoding() override
    {
        if (codeWindow_)
            if (NSWindow* window = NSWindow::fromWindowRef(codeWindow_->c_window))
                window->close();
    }

    NSWindow* openCodeWindow()
    {
        codeWindow_ = Create_New_Code_Input_Window(false);
        NSWindow* window = NSWindow::fromWindowRef(codeWindow_->c_window);
        window->orderFront();
        return window;
    }
    static NSWindow* presentation()
    {
        for (NSWindow* window : NSWindow::windows())
            if (windowType_F(window) == MOVIE_DISPLAY_WINDOW && g_FULL_SCREEN__MOVIES_ON)
                return window;
        return nullptr;
    }
    static std::string onlyMessage()
    {
        const auto& shown = testsupport::scriptedPrompts().shown();
        return shown.size() == 1 ? shown.front().alert.messageText : std::string("(not one message)");
    }
    void setView(double start, double play, double end) { timeline.Set_Movie_Times(start, play, end, 0); }

    Code_Input_class__* codeWindow_ = nullptr;
};

TEST_F(FullScreenCoding, WithoutACodeWindowOrSourceMovieItOnlySaysWhy)
{
    setView(2, 3, 5);
    EXPECT_EQ(FULL_SCREEN_CODING__Start(), 0);
    EXPECT_EQ(onlyMessage(), "Please open a code input window.");

    openCodeWindow();
    NSWindow::fromWindowRef(movieWindow)->close();
    testsupport::scriptedPrompts().reset();
    EXPECT_EQ(FULL_SCREEN_CODING__Start(), 0);
    EXPECT_EQ(onlyMessage(), "Could not find a Timeline movie.");

    EXPECT_EQ(g_FULL_SCREEN_CODING__ON, 0.0);
    EXPECT_EQ(presentation(), nullptr);
}

TEST_F(FullScreenCoding, WhileCapturingTheViewStaysAsItWas)
{
    openCodeWindow();
    setView(2, 3, 5);
    g_CAPTURING_HD = 1;
    EXPECT_EQ(FULL_SCREEN_CODING__Start(), 0);
    g_CAPTURING_HD = 0;
    EXPECT_EQ(onlyMessage(), "Cannot use full screen coding while capturing to this timeline.");
    double start = 0, play = 0, end = 0;
    timeline.Get_Movie_Times(start, play, end);
    EXPECT_NEAR(start, 2, 0.01);
    EXPECT_NEAR(end, 5, 0.01);
    EXPECT_EQ(presentation(), nullptr);
}

TEST_F(FullScreenCoding, CodesOverThePresentationAndNarrowsTheViewWhenItEnds)
{
    NSWindow* codeWindow = openCodeWindow();
    setView(2, 3, 5);
    ASSERT_EQ(FULL_SCREEN_CODING__Start(), 0);
    NSWindow* shown = presentation();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(g_FULL_SCREEN_CODING__ON, 1.0);
    double start = 0, play = 0, end = 0;
    timeline.Get_Movie_Times(start, play, end);
    EXPECT_NEAR(start, 0, 0.01) << "the whole movie is in view";
    EXPECT_NEAR(end, 10, 0.05);
    EXPECT_GE(codeWindow->level(), shown->level()) << "the code window stays above the movie";
    EXPECT_EQ(codeWindow_->c_coding_mode, kCodingModeCode);

    // The presentation plays a copy of the timeline's movie and hands the time it reached back.
    const Movie movie = Movie_Display_Object(shown->windowRef_())->q_Movie_MD;
    ASSERT_NE(movie, timeline.Get_Source_QuickTime_Movie());
    StopMovie(movie);
    SetMovieTimeValue(movie, 8 * GetMovieTimeScale(movie));
    shown->close();

    EXPECT_EQ(g_FULL_SCREEN_CODING__ON, 0.0);
    timeline.Get_Movie_Times(start, play, end);
    EXPECT_NEAR(end - start, 3, 0.05) << "the width from before coding";
    EXPECT_NEAR(end, play, 0.05) << "moved just enough to hold the play-head";
    EXPECT_EQ(codeWindow->level(), NSNormalWindowLevel);
    EXPECT_EQ(codeWindow_->c_coding_mode, kCodingModeEdit);
}

// Label mode's Tab plays the instance in the movie presented full screen, not in the timeline's.
TEST_F(FullScreenCoding, LabelModePlaysTheInstanceInThePresentedMovie)
{
    openCodeWindow();
    EXPECT_EQ(KQSetFullScreenMovieTimeIfUsingLabelMode(4.0), 0) << "nothing presented";
    ASSERT_EQ(FULL_SCREEN_CODING__Start(), 0);
    NSWindow* shown = presentation();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(KQSetFullScreenMovieTimeIfUsingLabelMode(4.0), 0) << "code mode";

    codeWindow_->c_coding_mode = kCodingModeLabel;
    EXPECT_EQ(KQSetFullScreenMovieTimeIfUsingLabelMode(4.0), 1);
    EXPECT_NEAR(KQFrontFullScreenMovieTime(), 4.0, 0.05);
    const MovieWindowMovies movies = MOVIE__Movies_of_Window(shown->windowRef_());
    ASSERT_TRUE(movies.hasObject);
    EXPECT_NE(movies.qtMovie->rate(), 0.0f);
    StopMovie(timeline.Get_Source_QuickTime_Movie());
    shown->close();
}

}  // namespace
