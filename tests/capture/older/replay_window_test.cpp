// The replay window on the test camera: the picture at the camera's size over the timeline, frames
// kept while a pause holds the picture, the toolbar's play item following, live again after a
// rewind; without a camera an alert and no window.
#include "capture/older/replay_window.h"

#include "core/window_types.h"
#include "platform/appkit/event.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/string.h"
#include "platform/appkit/views/view_hosting.h"
#include "support/environment.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_type_lookups.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// The place and size the replay window keeps for its next opening: each test starts without one,
// and the one kept before comes back afterwards.
class KeptReplayWindowSize {
public:
    KeptReplayWindowSize()
    {
        for (const char* field : {"Width", "Height", "Left", "Top"}) {
            auto key = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::string("Preview_Window_Size_") + field));
            saved_.push_back({key, CFRef<CFTypeRef>::retain(NSUserDefaults::standardUserDefaults()->objectForKey(key.get()))});
            NSUserDefaults::standardUserDefaults()->removeObjectForKey(key.get());
        }
    }
    ~KeptReplayWindowSize()
    {
        for (const auto& [key, value] : saved_)
            if (value)
                NSUserDefaults::standardUserDefaults()->setObject_forKey(value.get(), key.get());
            else
                NSUserDefaults::standardUserDefaults()->removeObjectForKey(key.get());
    }
    KeptReplayWindowSize(const KeptReplayWindowSize&) = delete;
    KeptReplayWindowSize& operator=(const KeptReplayWindowSize&) = delete;

private:
    std::vector<std::pair<CFRef<CFStringRef>, CFRef<CFTypeRef>>> saved_;
};

class ReplayWindowTest : public testing::Test {
protected:
    void SetUp() override { prompts_.reset(); }
    void TearDown() override
    {
        ::unsetenv("QUILL_CAPTURE_TEST_CAMERA");
        if (replay_ && CAPT__replay_of(window_))
            NSWindow::fromWindowRef(window_)->close();
    }
    void open()
    {
        ::setenv("QUILL_CAPTURE_TEST_CAMERA", "1", 1);
        replay_ = CAPT__capture();
        ASSERT_NE(replay_, nullptr);
        window_ = replay_->window();
    }
    bool framesArrive(SInt32 more)
    {
        const SInt32 target = replay_->frameCount() + more;
        return testsupport::runUntil([&] { return replay_->frameCount() >= target; }, 10 * testsupport::kSlowdown);
    }
    CFStringRef playItemLabel() const
    {
        return replay_->toolbar()->itemWithIdentifier(CFSTR("com.ostrell.capture.play"))->label();
    }

    KeptReplayWindowSize keptSize_;
    platform::ScriptedPrompts& prompts_ = testsupport::scriptedPrompts();
    CaptureReplay* replay_ = nullptr;
    WindowRef window_ = nullptr;
};

TEST_F(ReplayWindowTest, PausingHoldsThePictureWhileTheRingGrowsAndLiveFollowsARewind)
{
    open();
    EXPECT_EQ(windowType_F(window_), LIVE_CODE_MATRIX_WINDOW_and_ORGANIZER);
    EXPECT_FALSE(WINDOW__is_a_Matrix_window(window_));
    EXPECT_TRUE(IsWindowVisible(window_));
    Rect content{};
    GetWindowPortBounds(window_, &content);
    EXPECT_EQ(content.right - content.left, 640);   // the test camera's picture and the timeline
    EXPECT_EQ(content.bottom - content.top, 360 + 48);
    EXPECT_EQ(replay_->timelineView()->frame().size.height, 48);

    ASSERT_TRUE(framesArrive(5));
    EXPECT_EQ(replay_->shownPicture(), replay_->ring().frameAt(replay_->ring().newestTime()));
    EXPECT_EQ(replayShownText(replay_->ring()), "LIVE");
    EXPECT_TRUE(CFEqual(playItemLabel(), CFSTR("Pause")));

    EXPECT_TRUE(replay_->command(kReplayPause));
    EXPECT_TRUE(CFEqual(playItemLabel(), CFSTR("Play")));
    ASSERT_TRUE(framesArrive(1));
    CGImageRef held = replay_->shownPicture();
    const SInt32 kept = replay_->ring().count();
    ASSERT_TRUE(framesArrive(5));
    EXPECT_GT(replay_->ring().count(), kept);
    EXPECT_EQ(replay_->shownPicture(), held);
    EXPECT_NE(replayShownText(replay_->ring()), "LIVE");

    const SInt64 paused = replay_->ring().shown_time;
    EXPECT_TRUE(replay_->command(kReplayRewind));
    EXPECT_TRUE(CFEqual(playItemLabel(), CFSTR("Pause")));
    ASSERT_TRUE(framesArrive(2));
    EXPECT_LT(replay_->ring().shown_time, paused);
    EXPECT_TRUE(replay_->command(kReplayToLive));
    ASSERT_TRUE(framesArrive(1));
    EXPECT_EQ(replayShownText(replay_->ring()), "LIVE");
    EXPECT_NE(replay_->shownPicture(), held);

    NSWindow::fromWindowRef(window_)->close();
    EXPECT_EQ(windowType_F(window_), 0);
    testsupport::runUntil([] { return false; }, 0.1);
    EXPECT_EQ(CAPT__replay_of(window_), nullptr);
}

// A press on the timeline's marker at live, dragged to the slider's middle and let go.
TEST_F(ReplayWindowTest, DraggingTheMarkerPausesOnTheTimeUnderThePointerThenPlaysOn)
{
    open();
    ASSERT_TRUE(framesArrive(10));
    PreviewInfo* timeline = replay_->timelineView();
    const CGRect slider = timeline->sliderRect();
    const auto mouse = [&](NSEventType type, CGFloat x) {
        const NSPoint at = timeline->convertPoint_toView(NSMakePoint(x, slider.origin.y + 2), nullptr);
        return NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            type, at, 0, 0, 0, nullptr, 0, 1, 1);
    };
    timeline->mouseDown(mouse(NSEventTypeLeftMouseDown, slider.origin.x + slider.size.width - 1));
    EXPECT_TRUE(timeline->isDragging());
    EXPECT_FALSE(replay_->playback().playing);
    const SInt64 oldest = replay_->ring().oldestTime();
    const SInt64 newest = replay_->ring().newestTime();
    timeline->mouseDragged(mouse(NSEventTypeLeftMouseDragged, slider.origin.x + slider.size.width / 2 - 1));
    EXPECT_NEAR(timeline->markerPosition(), slider.size.width / 2, 0.01);   // held by the same point
    EXPECT_NEAR(replay_->playback().paused_time, (oldest + newest) / 2.0, 1.0);
    EXPECT_EQ(replay_->shownPicture(), replay_->ring().frameAt(replay_->playback().paused_time));
    timeline->mouseUp(mouse(NSEventTypeLeftMouseUp, slider.origin.x + slider.size.width / 2));
    EXPECT_FALSE(timeline->isDragging());
    EXPECT_EQ(timeline->markerPosition(), -1);
    EXPECT_TRUE(replay_->playback().playing);
    EXPECT_EQ(replay_->playback().offset, newest - replay_->playback().paused_time);
}

TEST_F(ReplayWindowTest, OpensAgainWhereItWasLastLeft)
{
    open();
    QWidget* host = platform::hostWidgetOf(NSWindow::fromWindowRef(window_));
    ASSERT_NE(host, nullptr);
    host->move(host->pos() + QPoint(70, 50));   // the window manager moves it
    QCoreApplication::processEvents();
    Rect left{};
    EXPECT_EQ(GetWindowBounds(window_, kWindowContentRgn, &left), noErr);
    NSWindow::fromWindowRef(window_)->close();
    open();
    Rect reopened{};
    EXPECT_EQ(GetWindowBounds(window_, kWindowContentRgn, &reopened), noErr);
    EXPECT_EQ(reopened.left, left.left);
    EXPECT_EQ(reopened.top, left.top);
}

TEST_F(ReplayWindowTest, WithoutACameraAnAlertAndNoWindow)
{
    ::setenv("QUILL_CAPTURE_TEST_CAMERA", "0", 1);
    const std::size_t before = NSWindow::windows().size();
    EXPECT_EQ(CAPT__capture(), nullptr);
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_NE(prompts_.shown().front().alert.messageText.find("Make sure you have a camera attached"), std::string::npos);
    EXPECT_EQ(NSWindow::windows().size(), before);
}

}  // namespace
