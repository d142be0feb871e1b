// The capture count-down: times of day read and shown, the start and span worked out across
// midnight, a count-down that starts a grabber recording which stops by itself, and one called off.
#include "capture/older/countdown_window.h"

#include "capture/older/grabber_window.h"
#include "model/capture/legacy_capture_state.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/timer.h"
#include "platform/cf/date.h"
#include "support/colour_icon_pixels.h"
#include "support/environment.h"
#include "support/scoped_preference.h"
#include "timeline/documents/window_closing.h"
#include "core/window_types.h"
#include "ui/windows/window_registry.h"
#include "ui/dialogs/dialog_items.h"
#include "ui/preferences/preferences_folder.h"

#include "platform/appkit/views/container_views.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;

TEST(Countdown, TimesOfDayAreReadAndShown)
{
    EXPECT_EQ(Clock_Seconds_of_Day("00:05:00"), 300);
    EXPECT_EQ(Clock_Seconds_of_Day("23:59:59"), 86399);
    EXPECT_EQ(Clock_Seconds_of_Day("7:30"), 27000);
    for (const char* bad : {"", "24:00:00", "12:60:00", "12:00:61", "noon", "12:00:00x"})
        EXPECT_FALSE(Clock_Seconds_of_Day(bad).has_value()) << bad;
    EXPECT_EQ(countdownTimeOfDay(86399), "23:59:59");
    EXPECT_EQ(countdownTimeOfDay(86400 + 65), "00:01:05");
}

TEST(Countdown, StartAndSpanAcrossMidnight)
{
    const double h = 3600;
    // Opened at 23:55: start 00:05, end 00:15.
    EXPECT_EQ(countdownFigures(300, 900, 23 * h + 55 * 60).startsIn, 600);
    EXPECT_EQ(countdownFigures(300, 900, 23 * h + 55 * 60).recordFor, 600);
    struct Case {
        double start;
        double end;
        double now;
        double remaining;
        double duration;
    };
    for (const Case& c : {Case{10 * h, 11 * h, 10 * h + 4, -4, h},            // 4 s past: now
                          Case{10 * h, 11 * h, 10 * h + 6, 86400 - 6, h},      // 6 s past: tomorrow
                          Case{10 * h, 9 * h, 8 * h, 2 * h, 23 * h},           // the end on the next day
                          Case{300, 900, 23 * h + 55 * 60, 600, 600}}) {           // opened at 23:55
        const CountdownWait wait = countdownWait(c.start, c.end, c.now);
        EXPECT_DOUBLE_EQ(wait.remaining, c.remaining) << c.start << " " << c.now;
        EXPECT_DOUBLE_EQ(wait.duration, c.duration) << c.start << " " << c.now;
    }
}

std::string timeOfDayIn(double seconds)
{
    const double since1970 = CFAbsoluteTimeGetCurrent() + kCFAbsoluteTimeIntervalSince1970 + seconds;
    const auto whole = static_cast<std::time_t>(std::ceil(since1970));
    std::tm local{};
    localtime_r(&whole, &local);
    return countdownTimeOfDay(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

size_t windowsOfType(SInt32 type)
{
    const std::vector<NSWindow*> windows = NSWindow::windows();
    return static_cast<size_t>(std::count_if(windows.begin(), windows.end(), [type](NSWindow* window) { return windowType_FB(window) == type; }));
}

TEST(Countdown, TheWindowShowsItsStopwatchBesideTheButton)
{
    WindowRef made = Create_new_Count_Down_Timer_Class_Window();
    ASSERT_NE(made, nullptr);
    NSWindow* window = NSWindow::fromWindowRef(made);
    ASSERT_TRUE(testsupport::runUntil([window] { return window->isVisible(); }, 5));
    const auto picture = CFRef<CGImageRef>::adopt(CGWindowListCreateImage(window));
    ASSERT_NE(picture, nullptr);
    const auto width = static_cast<int>(CGImageGetWidth(picture.get()));
    ASSERT_EQ(width, 500);
    ASSERT_EQ(CGImageGetHeight(picture.get()), 105u);
    const auto rgba = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(picture.get()));
    const auto shown = [&](SInt16 h, SInt16 v) {
        const UInt8* at = CFDataGetBytePtr(rgba.get()) + ((63 + v) * width + 280 + h) * 4;
        return testsupport::RGB8{at[0], at[1], at[2]};
    };
    const testsupport::IconComparison drawn = testsupport::compareWithColourIcon(350, {222, 222, 222}, shown);
    EXPECT_GT(drawn.opaque, 100);
    EXPECT_GT(drawn.clear, 20) << "the idle background shows around the icon";
    EXPECT_EQ(drawn.mismatched, 0);
    window->close();
    EXPECT_EQ(windowsOfType(COUNT_DOWN_TIMER_WINDOW), 0u);
}

// Closed and opened again, the window comes back where it was left, at its own size.
TEST(Countdown, TheWindowOpensAgainWhereItWasLeftAtItsOwnSize)
{
    NSWindow* window = NSWindow::fromWindowRef(Create_new_Count_Down_Timer_Class_Window());
    ASSERT_NE(window, nullptr);
    window->setFrameOrigin(NSMakePoint(window->frame().origin.x + 30, window->frame().origin.y + 20));
    const NSRect left = window->frame();
    window->close();
    for (int opening = 1; opening <= 2; ++opening) {
        window = NSWindow::fromWindowRef(Create_new_Count_Down_Timer_Class_Window());
        ASSERT_NE(window, nullptr);
        const NSRect reopened = window->frame();
        EXPECT_EQ(reopened.origin.x, left.origin.x) << opening;
        EXPECT_EQ(reopened.origin.y, left.origin.y) << opening;
        EXPECT_EQ(reopened.size.width, left.size.width) << opening;
        EXPECT_EQ(reopened.size.height, left.size.height) << opening;
        window->close();
    }
    EXPECT_EQ(windowsOfType(COUNT_DOWN_TIMER_WINDOW), 0u);
}

class CountdownRecording : public testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("QUILL_CAPTURE_TEST_CAMERA", "1", 1);
        APPLICATION_PREFERENCES___Delete_File(CFSTR("Capture window position"));
        char pattern[] = "/tmp/countdown_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
        prompts_.reset();
    }
    void TearDown() override
    {
        testsupport::runQueuedWork();   // a recording's window closes itself after it
        while (Capture_VX2_class__* open = GRABBER__Front_Window())
            NSWindow::fromWindowRef(open->window_ref)->close();
        ::unsetenv("QUILL_CAPTURE_TEST_CAMERA");
        fs::remove_all(folder_);
    }

    fs::path folder_;
    platform::ScriptedPrompts& prompts_ = testsupport::scriptedPrompts();
    ScopedPreference captureType_{CFSTR("Capture"), CFSTR("Capture_type")};
};

TEST_F(CountdownRecording, ACountdownStartsARecordingThatStopsByItself)
{
    ASSERT_NE(Create_new_Count_Down_Timer_Class_Window(), nullptr);
    const double lead = 4 * testsupport::kSlowdown;
    ASSERT_TRUE(COUNTDOWN__Set_Times(timeOfDayIn(lead), timeOfDayIn(lead + 2)));
    prompts_.queueSavePanelAnswer({.confirmed = true, .path = (folder_ / "Timed.WQpkg").string()});
    prompts_.queueAnswer(0);   // the stop message
    const double started = platform::clock().uptimeSeconds();
    COUNTDOWN__Press_Begin();
    EXPECT_EQ(g_CAPTURING, 0);
    EXPECT_GT(platform::clock().uptimeSeconds() - started, lead - 3.5);
    EXPECT_TRUE(fs::is_regular_file(folder_ / "Timed.WQpkg" / "MOVIE DATA folder" / "captured movie part 0001"));
    EXPECT_TRUE(fs::is_regular_file(folder_ / "Timed.WQpkg" / "Timed.TLcodes"));
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_THAT(prompts_.shown()[0].alert.messageText,
                testing::MatchesRegex("Capturing was stopped by the countdown timer at [0-9]{2}:[0-9]{2}:[0-9]{2}\\."));
    if (Capture_VX2_class__* window = GRABBER__Front_Window(); window && window->recording_timeline_window)
        EXPECT_EQ(TIMELINE__Close_Window_with_Save_Check(window->recording_timeline_window), 1);
}

// The count-down window's background colour (its content view).
std::optional<std::array<long, 3>> countdownBackground()
{
    for (NSWindow* window : NSWindow::windows()) {
        if (windowType_FB(window) != COUNT_DOWN_TIMER_WINDOW)
            continue;
        const auto* box = dynamic_cast<const NSBox*>(NSWindow_contentView(window));
        if (!box || !box->fillColor())
            return std::nullopt;
        const NSColor* fill = box->fillColor();
        return std::array{std::lround(fill->redComponent() * 65535), std::lround(fill->greenComponent() * 65535),
                          std::lround(fill->blueComponent() * 65535)};
    }
    return std::nullopt;
}

TEST_F(CountdownRecording, ACalledOffCountdownLeavesNoPackage)
{
    const size_t movieWindows = windowsOfType(SOURCE_MOVIE_WINDOW);
    const size_t timelineWindows = windowsOfType(TIMELINE_WINDOW);
    ASSERT_NE(Create_new_Count_Down_Timer_Class_Window(), nullptr);
    ASSERT_TRUE(COUNTDOWN__Set_Times(timeOfDayIn(600), timeOfDayIn(1200)));
    prompts_.queueSavePanelAnswer({.confirmed = true, .path = (folder_ / "Called off.WQpkg").string()});
    ASSERT_EQ(countdownBackground(), (std::array<long, 3>{57000, 57000, 57000}));
    std::optional<std::array<long, 3>> whileRunning;
    NSTimer* stopper = NSTimer::scheduledTimerWithTimeInterval(0.5, true, [&whileRunning](NSTimer* timer) {
        if (GRABBER__Front_Window() && GRABBER__Front_Window()->recording_timeline_window) {
            whileRunning = countdownBackground();
            COUNTDOWN__Press_Begin();   // "Stop countdown"
            timer->invalidate();
        }
    });
    COUNTDOWN__Press_Begin();
    stopper->invalidate();
    EXPECT_EQ(whileRunning, (std::array<long, 3>{0, 50000, 45000}));
    EXPECT_EQ(windowsOfType(COUNT_DOWN_TIMER_WINDOW), 0u);   // stopping closes it
    EXPECT_FALSE(fs::exists(folder_ / "Called off.WQpkg"));
    EXPECT_EQ(g_CAPTURING, 0);
    ASSERT_NE(GRABBER__Front_Window(), nullptr);
    EXPECT_EQ(GRABBER__Front_Window()->recording_timeline_window, nullptr);
    EXPECT_EQ(windowsOfType(SOURCE_MOVIE_WINDOW), movieWindows);   // the timeline went with its movie
    EXPECT_EQ(windowsOfType(TIMELINE_WINDOW), timelineWindows);
}

}  // namespace
