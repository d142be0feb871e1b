// The toolbar window: where a drag leaves it on its screen, and how its fades and delayed fade-out
// show and hide it.
#include "moviewindow/toolbar_window.h"

#include "platform/cf/clock.h"
#include "platform/appkit/event.h"
#include "ui/windows/best_screen.h"
#include "support/environment.h"

#include <gtest/gtest.h>

namespace {

TEST(ToolbarWindow, ADragStaysInsideTheVisibleAreaVerticallyAndSidewaysOnlyWhenLocked)
{
    const NSRect visible = NSMakeRect(0, 40, 1280, 720);   // top edge at 760
    const NSRect frame = NSMakeRect(100, 400, 200, 40);
    const NSPoint grip = {10, 10};
    const struct {
        const char* name;
        NSPoint to;   // where the mouse is, in the window
        bool locked;
        NSPoint origin;
    } cases[] = {
        {"within", {60, 110}, false, {150, 500}},
        {"above the top", {10, 500}, false, {100, 720}},
        {"below the bottom", {10, -500}, false, {100, 40}},
        {"off the left", {-300, 10}, false, {-210, 400}},
        {"off the left, locked", {-300, 10}, true, {0, 400}},
        {"off the right, locked", {1300, 10}, true, {1080, 400}},
    };
    for (const auto& c : cases) {
        const NSPoint origin = KQToolbarWindowDraggedOrigin(frame, visible, grip, c.to, c.locked);
        EXPECT_EQ(origin.x, c.origin.x) << c.name;
        EXPECT_EQ(origin.y, c.origin.y) << c.name;
    }
}

class ToolbarWindowFades : public testing::Test {
protected:
    void SetUp() override
    {
        window_ = new KQToolbarWindow(NSMakeRect(100, 100, 200, 40));   // released when closed
        window_->fadeIn();
        ASSERT_TRUE(testsupport::runUntil([&] { return window_->alphaValue() == 1.0; }, 10));
    }
    void TearDown() override { window_->close(); }

    KQToolbarWindow* window_ = nullptr;
};

TEST_F(ToolbarWindowFades, ItIsBorderlessFloatingAndNeverKey)
{
    EXPECT_EQ(window_->styleMask(), NSWindowStyleMaskBorderless);
    EXPECT_EQ(window_->level(), NSFloatingWindowLevel);
    EXPECT_FALSE(window_->isOpaque());
    EXPECT_FALSE(window_->canBecomeKeyWindow());
    EXPECT_TRUE(window_->isVisible());
}

// Mouse events reach the window through its content: a drag far down stops at the bottom of the
// usable area of its screen.
TEST_F(ToolbarWindowFades, AClickAndDragAnywhereMovesTheWindow)
{
    auto event = [&](NSEventType type, NSPoint location) {
        return NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            type, location, 0, 0, window_->windowNumber(), nullptr, 0, 1, 1);
    };
    const NSRect area = q_SCREEN__Get_Available_Screen_NSRect(SCREEN___Get_Best_Screen_to_fit_NSWindow_on__1109(window_));
    window_->sendEvent(event(NSEventTypeLeftMouseDown, {10, 10}));
    EXPECT_EQ(window_->initialLocation().x, 10);
    window_->sendEvent(event(NSEventTypeLeftMouseDragged, {30, -5000}));
    window_->sendEvent(event(NSEventTypeLeftMouseUp, {30, -5000}));
    EXPECT_EQ(window_->frame().origin.x, 120);
    EXPECT_EQ(window_->frame().origin.y, area.origin.y);
}

// A fade-out ends with the window ordered out at alpha 1, ready to be shown again.
TEST_F(ToolbarWindowFades, AFadeOutHidesTheWindowAtFullAlpha)
{
    window_->fadeOut();
    ASSERT_TRUE(testsupport::runUntil([&] { return !window_->isVisible(); }, 20));
    EXPECT_EQ(window_->alphaValue(), 1.0);
    window_->fadeIn();
    EXPECT_TRUE(window_->isVisible());
}

// A second delayed fade-out replaces the first: the window hides no sooner than 1.5 s after it.
TEST_F(ToolbarWindowFades, TheLastDelayedFadeOutCounts)
{
    window_->fadeOutWithDelay();
    testsupport::runUntil([] { return false; }, 0.5);
    window_->fadeOutWithDelay();
    const double second = platform::clock().uptimeSeconds();
    ASSERT_TRUE(testsupport::runUntil([&] { return !window_->isVisible(); }, 30));
    EXPECT_GE(platform::clock().uptimeSeconds() - second,
              ZBMovieViewFloatingControlsAutoHideTimerInterval + ZBFloatingControlViewFadeDownDuration - 0.05);
}

TEST_F(ToolbarWindowFades, AFadeInCancelsADelayedFadeOut)
{
    window_->fadeOutWithDelay();
    ASSERT_TRUE(window_->hasPendingFadeOut());
    window_->fadeIn();
    EXPECT_FALSE(window_->hasPendingFadeOut());
    testsupport::runUntil([] { return false; }, ZBMovieViewFloatingControlsAutoHideTimerInterval + 0.5);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(window_->alphaValue(), 1.0);
}

// The developer row shows the window at the top of the main screen, then fades it out after the delay.
TEST(ToolbarWindow, TheRowShowsTheWindowThenFadesItOut)
{
    auto shown = [] {
        for (NSWindow* window : NSWindow::orderedWindows())
            if (auto* toolbar = dynamic_cast<KQToolbarWindow*>(window))
                return toolbar;
        return static_cast<KQToolbarWindow*>(nullptr);
    };
    DoMenu_Show_Toolbar_Window();
    KQToolbarWindow* window = shown();
    ASSERT_NE(window, nullptr);
    const NSRect area = q_SCREEN__Get_Available_Screen_NSRect(0);
    EXPECT_EQ(window->frame().origin.y + window->frame().size.height, area.origin.y + area.size.height);
    DoMenu_Show_Toolbar_Window();
    EXPECT_TRUE(window->hasPendingFadeOut());
    EXPECT_TRUE(testsupport::runUntil([&] { return !window->isVisible(); }, 30));
    window->close();
}

}  // namespace
