// Fading panels: a fade view shows while the mouse moves over the movie or rests on it and fades,
// hiding the pointer, once the mouse rests elsewhere; sliding panels: where they lie in their
// superview, how they slide in and out, and how they keep still while another fading panel of
// their window has the mouse.
#include "moviewindow/fade_views.h"

#include "platform/appkit/cursor_hiding.h"
#include "platform/appkit/event.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/view_opacity.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_state_notices.h"
#include "platform/toolbox/events.h"
#include "support/environment.h"

#include <gtest/gtest.h>

namespace {

// A window at 100, 100 whose content view, 640 x 360, holds the panels; released when closed.
NSWindow* windowWithPanels(std::initializer_list<NSView*> panels)
{
    auto* window = new NSWindow(NSMakeRect(100, 100, 640, 360), NSWindowStyleMaskTitled);
    const CFRef<NSView*> content = CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, 640, 360)));
    NSWindow_setContentView(window, content.get());
    for (NSView* panel : panels)
        content->addSubview(panel);
    window->orderFront();
    return window;
}

class SlidesUpViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        panel_ = CFRef<KQSlidesUpView*>::adopt(new KQSlidesUpView(NSMakeRect(30, 200, 100, 40)));
        other_ = CFRef<KQFadeView*>::adopt(new KQFadeView(NSMakeRect(10, 300, 100, 40)));
        window_ = windowWithPanels({panel_.get(), other_.get()});
    }
    void TearDown() override { window_->close(); }

    NSWindow* window_ = nullptr;
    CFRef<KQSlidesUpView*> panel_;
    CFRef<KQFadeView*> other_;
};

TEST_F(SlidesUpViewTest, ItLiesAlongTheBottomAndSlidesOutOfSightBelowIt)
{
    EXPECT_TRUE(NSEqualRects(panel_->frame(), NSMakeRect(0, 0, 640, 40)));
    panel_->fadeOut();
    ASSERT_TRUE(testsupport::runUntil([&] { return panel_->frame().origin.y == -40; }, 20));
    EXPECT_EQ(panel_->frame().size.width, 640);
    panel_->fadeIn();
    ASSERT_TRUE(testsupport::runUntil([&] { return panel_->frame().origin.y == 0; }, 20));
}

// While the other panel has the mouse the sliding panel neither hides nor reacts to the mouse;
// when the mouse leaves the other panel it starts fading again.
TEST_F(SlidesUpViewTest, ItKeepsStillWhileAnotherPanelOfTheWindowHasTheMouse)
{
    panel_->startFade();
    ASSERT_TRUE(panel_->hasFadeTimer());
    other_->mouseEntered(nullptr);
    ASSERT_TRUE(testsupport::runUntil([&] { return !panel_->hasFadeTimer(); }, 10));
    EXPECT_FALSE(panel_->isMouseSensitive());
    other_->mouseExited(nullptr);
    EXPECT_TRUE(testsupport::runUntil([&] { return panel_->hasFadeTimer(); }, 10));

    // A panel of another window changes nothing.
    panel_->removeFadeTimer();
    const CFRef<KQFadeView*> elsewhere = CFRef<KQFadeView*>::adopt(new KQFadeView(NSMakeRect(0, 0, 10, 10)));
    elsewhere->mouseExited(nullptr);
    testsupport::runUntil([] { return false; }, 0.2);
    EXPECT_FALSE(panel_->hasFadeTimer());
}

TEST_F(SlidesUpViewTest, AFadeViewHidesAfterTheDelayUnlessTheMouseComesBack)
{
    other_->startFade();
    other_->mouseEntered(nullptr);
    EXPECT_FALSE(other_->hasFadeTimer());
    EXPECT_TRUE(testsupport::runUntil([&] { return NSView_alphaValue(other_.get()) == 1; }, 20));
    other_->mouseExited(nullptr);
    ASSERT_TRUE(testsupport::runUntil([&] { return NSView_alphaValue(other_.get()) == 0; }, 20));
}

// Two fade views over a movie (the content view), driven by the window's own mouse events, as the
// pointer moves.
class FadeViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The pointer stays where an earlier test left it: off the panels before they are made.
        placePointer(600, 300);
        first_ = CFRef<KQFadeView*>::adopt(new KQFadeView(NSMakeRect(20, 20, 100, 40)));
        second_ = CFRef<KQFadeView*>::adopt(new KQFadeView(NSMakeRect(200, 20, 100, 40)));
        window_ = windowWithPanels({first_.get(), second_.get()});
        ASSERT_TRUE(testsupport::runUntil([&] { return first_->trackingAreas().size() == 1 && second_->trackingAreas().size() == 1; }, 10));
        moveTo(600, 300);
        NSCursor_setHiddenUntilMouseMoves(false);
    }
    void TearDown() override
    {
        if (NSWindow::isLive(window_))
            window_->close();
        NSCursor_setHiddenUntilMouseMoves(false);
    }

    // The pointer to a point of the window (its base coordinates, the window standing at 100, 100).
    static void placePointer(CGFloat x, CGFloat y)
    {
        OpaqueEventRef move;
        move.eventClass = kEventClassMouse;
        move.eventKind = kEventMouseMoved;
        move.where = {static_cast<SInt16>(platform::mainScreenHeight() - 100 - y), static_cast<SInt16>(100 + x)};
        platform::recordInputEvent(move);
    }
    // The pointer to a point of the window, told to the window.
    void moveTo(CGFloat x, CGFloat y)
    {
        placePointer(x, y);
        window_->sendEvent(NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            NSEventTypeMouseMoved, NSMakePoint(x, y), 0, 0, window_->windowNumber(), nullptr, 0, 0, 0));
    }
    // The pointer leaves the window.
    void leaveWindow()
    {
        window_->sendEvent(NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            NSEventTypeMouseExited, NSMakePoint(0, 0), 0, 0, window_->windowNumber(), nullptr, 0, 0, 0));
    }
    static bool opacityIs(KQFadeView* view, CGFloat alpha)
    {
        return testsupport::runUntil([&] { return NSView_alphaValue(view) == alpha; }, 20);
    }
    static void runFor(double seconds)
    {
        testsupport::runUntil([] { return false; }, seconds);
    }

    NSWindow* window_ = nullptr;
    CFRef<KQFadeView*> first_;
    CFRef<KQFadeView*> second_;
};

TEST_F(FadeViewTest, MovementOverTheMovieShowsItUntilTheMouseRests)
{
    EXPECT_EQ(NSView_alphaValue(first_.get()), 0) << "transparent while the pointer is elsewhere";
    moveTo(400, 200);
    ASSERT_TRUE(opacityIs(first_.get(), 1));
    EXPECT_TRUE(first_->hasFadeTimer());
    EXPECT_FALSE(NSCursor_isHiddenUntilMouseMoves());
    ASSERT_TRUE(testsupport::runUntil([&] { return !first_->hasFadeTimer(); }, 20));
    EXPECT_TRUE(NSCursor_isHiddenUntilMouseMoves()) << "the pointer hides as the panel fades";
    EXPECT_TRUE(opacityIs(first_.get(), 0));

    moveTo(410, 200);
    EXPECT_FALSE(NSCursor_isHiddenUntilMouseMoves());
    EXPECT_TRUE(opacityIs(first_.get(), 1));
}

TEST_F(FadeViewTest, ItStaysWhileThePointerRestsOnItAndGoesWhenThePointerLeavesTheMovie)
{
    moveTo(50, 40);
    ASSERT_TRUE(opacityIs(first_.get(), 1));
    EXPECT_FALSE(first_->isMouseSensitive());
    EXPECT_FALSE(first_->hasFadeTimer());
    runFor(2.2);
    EXPECT_EQ(NSView_alphaValue(first_.get()), 1) << "resting on the panel keeps it";
    EXPECT_FALSE(NSCursor_isHiddenUntilMouseMoves());

    moveTo(400, 200);   // off the panel: it fades after the delay
    EXPECT_TRUE(first_->hasFadeTimer());
    leaveWindow();
    EXPECT_FALSE(first_->hasFadeTimer()) << "leaving the movie fades it at once";
    EXPECT_TRUE(opacityIs(first_.get(), 0));
    EXPECT_FALSE(NSCursor_isHiddenUntilMouseMoves());
}

TEST_F(FadeViewTest, ThePointerStaysShownWhileItIsOverAnotherFadeViewOfTheWindow)
{
    moveTo(50, 40);
    moveTo(250, 40);   // from the first panel onto the second
    ASSERT_TRUE(testsupport::runUntil([&] { return first_->isMouseInsideAnotherFadeView(); }, 10));
    ASSERT_TRUE(testsupport::runUntil([&] { return !first_->hasFadeTimer(); }, 20)) << "the first panel's delayed fade fires";
    EXPECT_FALSE(NSCursor_isHiddenUntilMouseMoves());

    moveTo(400, 200);   // off both
    ASSERT_TRUE(testsupport::runUntil([&] { return !second_->isMouseInsideAnotherFadeView() && !first_->isMouseInsideAnotherFadeView(); }, 10));
    ASSERT_TRUE(testsupport::runUntil([&] { return NSCursor_isHiddenUntilMouseMoves(); }, 20));
}

TEST_F(FadeViewTest, ALiveResizeSuspendsItAndItsEndAppliesTheFadeRule)
{
    moveTo(400, 200);
    ASSERT_TRUE(opacityIs(first_.get(), 1));
    NSNotificationCenter::defaultCenter()->postNotificationName(NSWindowWillStartLiveResizeNotification, window_);
    EXPECT_FALSE(first_->hasFadeTimer());
    EXPECT_FALSE(first_->isMouseSensitive());
    moveTo(420, 200);
    EXPECT_FALSE(first_->hasFadeTimer()) << "the mouse is ignored during the resize";
    NSNotificationCenter::defaultCenter()->postNotificationName(NSWindowDidEndLiveResizeNotification, window_);
    EXPECT_TRUE(first_->isMouseSensitive());
    EXPECT_TRUE(opacityIs(first_.get(), 0)) << "the pointer is off the panel";

    // Full screen entered leaves the panel as it is; left, it applies the rule again.
    moveTo(50, 40);
    ASSERT_TRUE(opacityIs(first_.get(), 1));
    NSNotificationCenter::defaultCenter()->postNotificationName(NSWindowDidEnterFullScreenNotification, window_);
    EXPECT_FALSE(first_->hasFadeTimer());
    NSNotificationCenter::defaultCenter()->postNotificationName(NSWindowDidExitFullScreenNotification, window_);
    EXPECT_FALSE(first_->hasFadeTimer()) << "the pointer is still on the panel";
    EXPECT_EQ(NSView_alphaValue(first_.get()), 1);
}

TEST_F(FadeViewTest, StoppedItKeepsItsOpacityAndStartedItAppliesTheRule)
{
    moveTo(400, 200);
    ASSERT_TRUE(opacityIs(first_.get(), 1));
    first_->stopFade();
    first_->removeFadeTimer();
    moveTo(420, 200);
    leaveWindow();
    runFor(0.7);
    EXPECT_EQ(NSView_alphaValue(first_.get()), 1) << "the mouse changes nothing";
    first_->startFade();
    EXPECT_TRUE(first_->hasFadeTimer());
    EXPECT_TRUE(opacityIs(first_.get(), 0));
}

TEST_F(FadeViewTest, LeavingItDuringADragWaitsForTheDragToEnd)
{
    moveTo(50, 40);
    ASSERT_TRUE(opacityIs(first_.get(), 1));
    const auto mouse = [&](NSEventType type, CGFloat x, CGFloat y) {
        return NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            type, NSMakePoint(x, y), 0, 0, window_->windowNumber(), nullptr, 0, 1, 1);
    };
    first_->mouseDown(mouse(NSEventTypeLeftMouseDown, 50, 40));
    moveTo(400, 200);   // the pointer leaves the panel mid-drag
    EXPECT_FALSE(first_->hasFadeTimer());
    EXPECT_FALSE(first_->isMouseSensitive());
    first_->mouseUp(mouse(NSEventTypeLeftMouseUp, 50, 40));
    EXPECT_TRUE(first_->isMouseSensitive());
    EXPECT_TRUE(opacityIs(first_.get(), 0));
}

TEST(FadeView, InterfaceTestsSeeItAsAButtonOfItsWindow)
{
    NSUserDefaults::standardUserDefaults()->setBool_forKey(true, CFSTR("KQUserDefaultAllowAutomateTestingKey"));
    const CFRef<KQFadeView*> panel = CFRef<KQFadeView*>::adopt(new KQFadeView(NSMakeRect(20, 30, 100, 40)));
    NSWindow* window = windowWithPanels({panel.get()});
    const auto button = [&]() -> NSAccessibilityElement* {
        for (NSAccessibilityElement* element : NSWindow_accessibilityElements(window))
            if (CFEqual(element->identifier(), CFSTR("fadeView")))
                return element;
        return nullptr;
    };
    EXPECT_TRUE(testsupport::runUntil([&] { return button() != nullptr; }, 10));
    if (NSAccessibilityElement* found = button()) {
        EXPECT_EQ(found->role(), NSAccessibilityRole::button);
        EXPECT_TRUE(NSEqualRects(found->frame(), NSMakeRect(window->frame().origin.x + 20, window->frame().origin.y + 30, 100, 40)));
    }
    window->close();
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("KQUserDefaultAllowAutomateTestingKey"));
}

TEST_F(FadeViewTest, ClosingTheWindowRemovesItsTracking)
{
    window_->close();
    EXPECT_TRUE(first_->trackingAreas().empty());
    EXPECT_FALSE(first_->hasFadeTimer());
}

}  // namespace
