#include "ui/dialogs/movie_progress.h"

#include "core/text/bytestrings.h"
#include "tests/ui/fake_windows.h"
#include "platform/appkit/application.h"
#include "platform/cf/clock.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/input_injection.h"
#include "platform/toolbox/events.h"

#include <gtest/gtest.h>

namespace {

constexpr UInt16 kEscapeKeyCode = 53;

Fixed fixed(double fraction)
{
    return static_cast<Fixed>(fraction * 65536);
}

class MovieProgress : public FakeWindows {
protected:
    MovieProgress()
    {
        platform::releaseAllInput();
        platform::setClock(&clock_);
    }
    ~MovieProgress() override
    {
        FinishUp_Progress_Window(procedure_);
        platform::releaseAllInput();
        platform::setClock(nullptr);
    }
    platform::FakeClock clock_;
    MovieProgressProcedure procedure_ = nullptr;
};

TEST(MovieProgressTimes, RemainingTimeIsEstimatedAndRounded)
{
    struct Case {
        double elapsed, proportion, remaining;
    };
    const Case cases[] = {
        {30, 0.5, 33},    // 1.1 × 30, below a minute
        {80, 0.5, 85},    // 88 down to a multiple of 5
        {150, 0.5, 160},  // 165 down to a multiple of 10
        {400, 0.5, 420},  // 440 down to a multiple of 60
        {30, 1, 0},
        {0, 0.00001, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(PROGRESS__Seconds_Remaining(c.elapsed, c.proportion), c.remaining) << c.elapsed;
    double seconds = 59.9;
    Round_Seconds_Remaining(seconds);
    EXPECT_DOUBLE_EQ(seconds, 59.9);
}

TEST(MovieProgressTimes, TheProportionKeepsToItsRangeAndNeverReachesZero)
{
    struct Case {
        double min, max, fraction, proportion;
        const char* shown;
    };
    const Case cases[] = {
        {0, 1, 0, 0.00001, "0.0 %"},
        {0, 1, 0.5, 0.5, "50.0 %"},
        {0.5, 1, 0.5, 0.75, "75.0 %"},   // three quarters of the bar
        {0, 1, 1.5, 1, "100.0 %"},
    };
    for (const Case& c : cases) {
        g_progress_proportion_min = c.min;
        g_progress_proportion_max = c.max;
        EXPECT_DOUBLE_EQ(PROGRESS__Proportion(c.fraction), c.proportion);
        EXPECT_EQ(PROGRESS__Percent_Text(PROGRESS__Proportion(c.fraction)), c.shown);
    }
    g_progress_proportion_min = 0;
    g_progress_proportion_max = 1;
}

TEST_F(MovieProgress, UpdatesShowMessagePercentageBarAndTimeRemaining)
{
    procedure_ = PROGRESS__Set_Up_Progress_Window_for_MOVIE(nullptr, PSTR("Flattening"));
    ASSERT_EQ(procedure_, &MyProgressProc);
    EXPECT_EQ(g_progress_Movie_windowPtr, nullptr) << "built on the first call";
    EXPECT_EQ(procedure_(nullptr, movieProgressOpen, 0, 0, 0), noErr);
    ASSERT_TRUE(g_progress_Movie_windowPtr);
    EXPECT_EQ(CFStringToUTF8(g_progress_Movie_windowPtr->title()), "Progress");
    EXPECT_EQ(g_progress_Movie_windowPtr->frame().size.width, 245);
    clock_.advance(30);
    EXPECT_EQ(procedure_(nullptr, movieProgressUpdatePercent, 0, fixed(0.5), 0), noErr);
    const NSView* content = NSWindow_contentView(g_progress_Movie_windowPtr);
    std::vector<std::string> texts;
    double bar = -1;
    for (const NSView* view : content->subviews()) {
        if (const auto* field = dynamic_cast<const NSTextField*>(view))
            texts.push_back(CFStringToUTF8(field->stringValue()));
        if (const auto* indicator = dynamic_cast<const NSProgressIndicator*>(view))
            bar = indicator->doubleValue();
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Flattening  50.0 %", "Estimated time remaining:   00:00:33"}));
    EXPECT_DOUBLE_EQ(bar, 999 * 0.5);
    FinishUp_Progress_Window(procedure_);
    EXPECT_EQ(procedure_, nullptr);
    EXPECT_EQ(g_progress_Movie_windowPtr, nullptr);
}

TEST_F(MovieProgress, TheButtonAndEscapeStopTheOperationUntilTheNextSetUp)
{
    Copy_(g_progress_Button_Name, PSTR("Stop"));
    procedure_ = PROGRESS__Set_Up_Progress_Window_for_MOVIE(nullptr, PSTR("Exporting"));
    EXPECT_EQ(procedure_(nullptr, movieProgressUpdatePercent, 0, fixed(0.1), 0), noErr);
    const NSView* content = NSWindow_contentView(g_progress_Movie_windowPtr);
    NSButton* button = nullptr;
    for (NSView* view : content->subviews())
        if (auto* found = dynamic_cast<NSButton*>(view))
            button = found;
    ASSERT_TRUE(button);
    EXPECT_GT(g_progress_Movie_windowPtr->frame().size.width, 245) << "widened for the button";
    button->performClick();
    EXPECT_EQ(procedure_(nullptr, movieProgressUpdatePercent, 0, fixed(0.2), 0), noErr)
        << "a click stops nothing while interrupting is not allowed";
    g_progesss_bar_allow_interrupting_and_stopping = 1;
    Dim_Button_in_Progress_window();
    EXPECT_FALSE(button->isEnabled());
    button->performClick();
    EXPECT_EQ(procedure_(nullptr, movieProgressUpdatePercent, 0, fixed(0.2), 0), noErr) << "a dimmed button stops nothing";
    button->setEnabled(true);
    button->performClick();
    EXPECT_EQ(procedure_(nullptr, movieProgressUpdatePercent, 0, fixed(0.3), 0), kMovieProgressCancelled);
    EXPECT_EQ(procedure_(nullptr, movieProgressUpdatePercent, 0, fixed(0.4), 0), kMovieProgressCancelled)
        << "stopped stays stopped";
    EXPECT_EQ(g_progress_procedure_cancelled, 1);
    FinishUp_Progress_Window(procedure_);
    EXPECT_EQ(g_progesss_bar_allow_interrupting_and_stopping, 0) << "settings back to their defaults";
    EXPECT_EQ(g_progress_Button_Name[0], 0);

    procedure_ = PROGRESS__Set_Up_Progress_Window_for_MOVIE(nullptr, PSTR("Exporting"));
    EXPECT_EQ(g_progress_procedure_cancelled, 0);
    ASSERT_TRUE(platform::injectKey(kEscapeKeyCode, 0, true));
    NSApp->deactivate();
    EXPECT_EQ(procedure_(nullptr, movieProgressUpdatePercent, 0, fixed(0.1), 0), noErr)
        << "Escape with another program in front";
    NSApp->activateIgnoringOtherApps(true);
    EXPECT_EQ(procedure_(nullptr, movieProgressUpdatePercent, 0, fixed(0.1), 0), kMovieProgressCancelled);
}

TEST_F(MovieProgress, WithoutAWindowTheBarBeepsAndTheMessageIsOnlyKept)
{
    Dispose_Movie_Progress_Window();
    Draw_progress_message(PSTR("Later"));
    EXPECT_EQ(g_Progress_Movie_window_message[0], 5);
    Show_Progress_window_Now();
    ASSERT_TRUE(g_progress_Movie_windowPtr);
    Dispose_Movie_Progress_Window();
}

// An exporter takes the procedure; when it has nothing left the window goes and every setting
// returns to its default.
TEST_F(MovieProgress, AnExporterTakesTheProcedureAndEndsTheWindowWhenDone)
{
    struct Exporter : Movie_Progress_Reporter {
        void setProgressProcedure(MovieProgressProcedure procedure, long, std::function<void()> done) override
        {
            installed = procedure;
            finished = std::move(done);
        }
        MovieProgressProcedure installed = nullptr;
        std::function<void()> finished;
    } exporter;
    EXPECT_EQ(PROGRESS__Set_Up_Progress_Window_for_EXPORT(nullptr, PSTR("Exporting")), nullptr);

    Copy_(g_progress_Button_Name, PSTR("Stop"));
    g_progesss_bar_allow_interrupting_and_stopping = 1;
    EXPECT_EQ(PROGRESS__Set_Up_Progress_Window_for_EXPORT(&exporter, PSTR("Exporting")), &MyProgressProc);
    ASSERT_EQ(exporter.installed, &MyProgressProc);
    EXPECT_EQ(exporter.installed(nullptr, movieProgressUpdatePercent, 0, fixed(0.5), 0), 0);
    EXPECT_TRUE(NSWindow::isLive(g_progress_Movie_windowPtr));
    ASSERT_TRUE(exporter.finished);
    exporter.finished();
    EXPECT_FALSE(NSWindow::isLive(g_progress_Movie_windowPtr));
    EXPECT_EQ(g_progress_Button_Name[0], 0);
    EXPECT_EQ(g_progesss_bar_allow_interrupting_and_stopping, 0);
}

}  // namespace
