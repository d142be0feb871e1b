// Closing a timeline window: an unchanged timeline closes without a word, a changed one asks
// whether to save (Cancel keeps it and stops a quit, No closes it unsaved), the close box closes it
// through the event loop, and at quit a cancelled question stops the closing of the windows.
#include "core/files/file_paths.h"
#include "core/files_test_folder.h"
#include "core/flags.h"
#include "core/window_services.h"
#include "tests/timeline/shown_timeline_fixture.h"
#include "platform/appkit/views/window_edited.h"
#include "support/environment.h"
#include "support/timeline_documents.h"
#include "timeline/documents/complete_opening.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/all_timelines.h"
#include "timeline/documents/window_closing.h"
#include "timeline/window/services.h"
#include "platform/cf/clock.h"
#include "ui/cursors.h"
#include "ui/windows/front_window_closing.h"
#include "ui/windows/front_windows.h"

#include <gtest/gtest.h>

namespace {

constexpr int kYes = 0, kNo = 1, kCancel = 2;   // the buttons of the save question

class TimelineClosing : public ShownTimelineTest {
protected:
    ~TimelineClosing() override
    {
        if (!timelineAlive())
            timeline_ = nullptr;
        g_Done_so_QUIT = 0;
    }
    bool timelineAlive() const { return NSWindow::isLive(host_) && Class_TiLi(window_) == timeline_; }
    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();
    std::string question() const { return "Do you wish to save changes to '" + CFStringToUTF8(host_->title()) + "'?"; }
};

TEST_F(TimelineClosing, AnUnchangedTimelineClosesWithoutAQuestion)
{
    timeline_->set_changed_since_save(0);
    EXPECT_EQ(WINDOW__Close_Dispose_Window(host_), 0);
    EXPECT_FALSE(timelineAlive());
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(TimelineClosing, ATimelineBeingCombinedIntoStaysOpenWithoutAQuestion)
{
    timeline_->set_being_combined(1);
    EXPECT_EQ(WINDOW__Close_Dispose_Window(host_), 0);
    EXPECT_TRUE(timelineAlive());
    EXPECT_TRUE(prompts.shown().empty());
    timeline_->set_being_combined(0);
}

TEST_F(TimelineClosing, AChangedTimelineAsksCancelKeepsItAndNoClosesIt)
{
    ASSERT_TRUE(timeline_->changed_since_save());   // rows were added
    const std::string asked = question();
    g_Done_so_QUIT = 1;
    prompts.queueAnswer(kCancel);
    EXPECT_EQ(Close_Front_Window_s(), 0);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].alert.messageText, asked);
    EXPECT_TRUE(timelineAlive());
    EXPECT_TRUE(host_->isVisible());
    EXPECT_EQ(g_Done_so_QUIT, 0) << "a quit in progress stops";
    EXPECT_EQ(timeline_->Number_Code_Rows(), 3);

    prompts.queueAnswer(kNo);
    EXPECT_EQ(Close_Front_Window_s(), 0);
    EXPECT_EQ(prompts.shown().size(), 2u);
    EXPECT_TRUE(prompts.shownPanels().empty()) << "nothing is saved";
    EXPECT_FALSE(timelineAlive());
    EXPECT_EQ(prompts.unexpectedCount(), 0);
}

TEST_F(TimelineClosing, ASaveThatIsCancelledKeepsTheWindow)
{
    prompts.queueAnswer(kYes);
    prompts.queueSavePanelAnswer({});   // the new timeline has no file: the save panel is cancelled
    EXPECT_EQ(TIMELINE__Close_Window_with_Save_Check(window_), 0);
    EXPECT_TRUE(timelineAlive());
    EXPECT_EQ(prompts.shownPanels().size(), 1u);
    EXPECT_TRUE(timeline_->changed_since_save());
}

TEST_F(TimelineClosing, TheCloseBoxClosesThroughTheEventLoop)
{
    EXPECT_TRUE(host_->styleMask() & NSWindowStyleMaskClosable);
    prompts.queueAnswer(kNo);
    host_->performClose();
    EXPECT_TRUE(timelineAlive()) << "the close waits for the event loop";
    EXPECT_TRUE(testsupport::runUntil([this] { return !NSWindow::isLive(host_); }, 5.0));
    EXPECT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(Front_Window_Of_Type(TIMELINE_WINDOW), nullptr);
}

TEST_F(TimelineClosing, AtQuitACancelledQuestionStopsTheClosing)
{
    NSWindow* other = nullptr;
    const WindowRef second = Create_new_TIMELINE_Window(0, other);
    ShowWindow(second);
    SelectWindow(second);
    Class_TiLi(second)->Add_Row();   // changed, and in front
    prompts.queueAnswer(kNo);       // the front timeline closes unsaved
    prompts.queueAnswer(kCancel);   // the one behind stays
    g_Done_so_QUIT = 1;
    NSApp_terminate___Save_Handle_Files_At_Quit_Message();
    EXPECT_EQ(g_Done_so_QUIT, 0);
    EXPECT_FALSE(NSWindow::isLive(other));
    EXPECT_TRUE(timelineAlive());
    EXPECT_TRUE(host_->isVisible());
    EXPECT_EQ(prompts.shown().size(), 2u);
}

// A capture records into the timeline (as far as its close can tell, through the timeline
// services), with a capture window of its own while one is shown; the clock moves only while the
// close waits.
class TimelineClosingDuringCapture : public TimelineClosing {
protected:
    TimelineClosingDuringCapture()
    {
        captureWindow_ = new NSWindow(NSMakeRect(300, 300, 320, 240), NSWindowStyleMaskTitled);
        captureWindow_->orderFront();
        SelectWindow(window_);
        platform::setClock(&clock_);
        s_capture = this;
        TimelineServices& services = timelineServices();
        services.captureRecordsInto = [](const Time_Line__* timeline) {
            s_capture->watchShown_ |= g_current_cursor_shape == kThemeWatchCursor;
            return timeline == s_capture->timeline_ && s_capture->clock_.uptimeSeconds() < s_capture->captureEnds_;
        };
        services.captureWindow = [] { return s_capture->captureShown_ ? s_capture->captureWindow_ : nullptr; };
        services.releaseCapture = [](const Time_Line__* timeline) {
            s_capture->released_.push_back(timeline);
            s_capture->captureEnds_ = 0;
        };
    }
    ~TimelineClosingDuringCapture() override
    {
        timelineServices() = saved_;
        platform::setClock(nullptr);
        s_capture = nullptr;
        captureWindow_->close();
    }
    double waited() const { return clock_.uptimeSeconds() - kStart; }

    static constexpr double kStart = 1000.0;
    static inline TimelineClosingDuringCapture* s_capture = nullptr;
    const TimelineServices saved_ = timelineServices();
    platform::FakeClock clock_{kStart};
    NSWindow* captureWindow_ = nullptr;
    bool captureShown_ = true;
    double captureEnds_ = 1e12;
    bool watchShown_ = false;
    std::vector<const Time_Line__*> released_;
};

// Shown, the capture window comes forward with the message, and the timeline stays as it was,
// whether the analyst closes it or quits (the quit then stops).
TEST_F(TimelineClosingDuringCapture, AShownCaptureWindowComesForwardAndTheTimelineStays)
{
    const struct {
        const char* how;
        std::function<void()> close;
    } cases[] = {
        {"close", [this] { WINDOW__Close_Dispose_Window(host_); }},
        {"quit", [] { EXPECT_EQ(NSApp_terminate___Save_Handle_Files_At_Quit_Message(), 1); }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.how);
        prompts.reset();
        SelectWindow(window_);
        ASSERT_EQ(FrontNonFloatingWindow(), window_);
        g_Done_so_QUIT = 1;
        each.close();
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.shown()[0].alert.messageText, "Capturing to this window.");
        EXPECT_EQ(g_Done_so_QUIT, 0);
        EXPECT_TRUE(timelineAlive());
        EXPECT_TRUE(host_->isVisible());
        EXPECT_EQ(timeline_->Number_Code_Rows(), 3);
        EXPECT_EQ(FrontNonFloatingWindow(), captureWindow_->windowRef_());
        EXPECT_TRUE(released_.empty());
        EXPECT_EQ(waited(), 0) << "no wait";
    }
}

// Without a capture window the close waits, under the watch, for the capture to end: one that ends
// within 10 s lets the close go on without a word; one that runs on is told and lets the timeline
// go, and the close goes on while the quit in progress stops.
TEST_F(TimelineClosingDuringCapture, WithoutACaptureWindowTheCloseWaitsForTheCaptureToEnd)
{
    const struct {
        double captureEnds;
        bool told;
    } cases[] = {{3.0, false}, {60.0, true}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.captureEnds);
        if (!timelineAlive()) {
            NSWindow* host = nullptr;
            window_ = Create_new_TIMELINE_Window(0, host);
            host_ = host;
            ShowWindow(window_);
            timeline_ = Class_TiLi(window_);
        }
        timeline_->set_changed_since_save(0);
        prompts.reset();
        released_.clear();
        watchShown_ = false;
        captureShown_ = false;
        clock_ = platform::FakeClock(kStart);
        captureEnds_ = kStart + each.captureEnds;
        const Time_Line__* closing = timeline_;
        g_Done_so_QUIT = 1;
        EXPECT_EQ(TIMELINE__Close_Window_with_Save_Check(window_), 1);
        EXPECT_FALSE(timelineAlive());
        EXPECT_TRUE(watchShown_);
        EXPECT_NE(g_current_cursor_shape, kThemeWatchCursor);
        if (each.told) {
            ASSERT_EQ(prompts.shown().size(), 1u);
            EXPECT_EQ(prompts.shown()[0].alert.messageText, "No longer capturing to this window.");
            EXPECT_EQ(released_, std::vector<const Time_Line__*>{closing});
            EXPECT_NEAR(waited(), 10.0, 0.2);
            EXPECT_EQ(g_Done_so_QUIT, 0);
        } else {
            EXPECT_TRUE(prompts.shown().empty());
            EXPECT_TRUE(released_.empty());
            EXPECT_NEAR(waited(), each.captureEnds, 0.2);
            EXPECT_EQ(g_Done_so_QUIT, 1);
        }
    }
}

// A timeline opened from its file: its window shows the edited mark once it changes, and File >
// Revert, offered only then, asks and on Yes opens the saved file again in its place; No keeps the
// changes.
TEST_F(TimelineClosing, AtQuitAPanelShownAsASheetIsEndedAndItsWindowStays)
{
    auto* panel = new NSWindow(NSMakeRect(0, 0, 200, 80), NSWindowStyleMaskTitled);
    host_->beginSheet(panel);
    WINDOW_LIST_PRV__Add_Window(panel, RECORDER_PANEL_WINDOW, nullptr, RECORDER_PANEL_WINDOW);
    g_Done_so_QUIT = 1;
    EXPECT_EQ(NSApp_terminate___Close_Window(panel), 0);   // the quit goes on
    EXPECT_EQ(host_->attachedSheet(), nullptr);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(timelineAlive());
    WINDOW_LIST_PRV__Remove_Window(panel);
    panel->close();
}

TEST(TimelineRevert, AnEditedTimelineShowsItAndRevertsToItsFile)
{
    platform::FixedScreens screens{{{NSMakeRect(0, 0, 1280, 800), NSMakeRect(0, 0, 1280, 778)}}};
    platform::setScreenService(&screens);
    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();
    prompts.reset();
    files_test::TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "Match.TLcodes";
    testsupport::writeOneInstanceTimeline(path);
    FSRef file{};
    ASSERT_EQ(FILE__Copy_NSString_to_FSRef(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path.string())).get(), &file), 0);
    NSWindow* window = nullptr;
    ASSERT_EQ(Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(&file, 0, &window), 0);
    ASSERT_NE(window, nullptr);
    Time_Line__* timeline = Class_TiLi(window->windowRef_());
    Show_Edited_State_of_ALL_Timelines();
    EXPECT_FALSE(NSWindow_isDocumentEdited(window));
    EXPECT_FALSE(TIMELINE__Can_Revert(window->windowRef_()));

    timeline->Add_Row();
    Show_Edited_State_of_ALL_Timelines();
    EXPECT_TRUE(NSWindow_isDocumentEdited(window));
    ASSERT_TRUE(TIMELINE__Can_Revert(window->windowRef_()));

    constexpr int kRevertYes = 0, kRevertNo = 1;
    prompts.queueAnswer(kRevertNo);
    EXPECT_EQ(TIMELINE__Revert_to_Saved(window->windowRef_()), 0);
    ASSERT_EQ(testsupport::openTimelines().size(), 1u);
    EXPECT_EQ(testsupport::openTimelines()[0]->Number_Code_Rows(), 2) << "No keeps the changes";

    prompts.queueAnswer(kRevertYes);
    EXPECT_EQ(TIMELINE__Revert_to_Saved(window->windowRef_()), 1);
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_NE(prompts.shown()[1].alert.messageText.find("Match"), std::string::npos);
    const std::vector<Time_Line__*> open = testsupport::openTimelines();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->Number_Code_Rows(), 1) << "the saved file is open again";
    EXPECT_EQ(open[0]->changed_since_save(), 0);
    EXPECT_TRUE(prompts.shownPanels().empty()) << "nothing is saved";
    EXPECT_EQ(prompts.unexpectedCount(), 0);
    testsupport::closeTimelines();
    platform::setScreenService(nullptr);
}

}  // namespace
