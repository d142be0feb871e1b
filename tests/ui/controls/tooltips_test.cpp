#include "ui/controls/tooltips.h"

#include "tests/ui/fake_windows.h"
#include "platform/appkit/event.h"
#include "support/environment.h"
#include "platform/toolbox/events.h"

#include <string>

namespace {

// Offers "left" over its left half and "right" over its right half.
class HalvesView : public NSView, public ToolTipSource_XB {
public:
    using NSView::NSView;
    CFStringRef toolTipAtPoint_wrapText(NSPoint point, bool*) const override
    {
        return point.x < bounds().size.width / 2 ? CFSTR("left") : CFSTR("right");
    }
};

class ToolTips : public FakeWindows {
protected:
    ToolTips()
    {
        window_ = shown(0);   // content 300 x 200 from (100, 100), screen coordinates
        auto* view = new HalvesView(NSMakeRect(0, 0, 300, 200));
        NSWindow_setContentView(window_, view);
        view->release();
        controller()->startup();
    }
    ~ToolTips() override { controller()->shutdown(); }

    static ToolTipController_XB* controller() { return ToolTipController_XB::sharedToolTipController(); }
    ToolTipWindow_XB* tip() const { return controller()->toolTipWindow(); }
    std::string tipText() const { return CFStringToUTF8(tip()->string()); }

    // The mouse moved to the screen point now.
    void moveTo(CGFloat x, CGFloat y)
    {
        OpaqueEventRef moved;
        moved.eventClass = kEventClassMouse;
        moved.eventKind = kEventMouseMoved;
        moved.where = Point{static_cast<SInt16>(900 - y), static_cast<SInt16>(x)};
        platform::recordInputEvent(moved);
        controller()->_handleEvent(NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            NSEventTypeMouseMoved, window_->convertScreenToBase(NSMakePoint(x, y)), 0, GetCurrentEventTime(), window_->windowNumber(),
            nullptr, 0, 0, 0));
    }
    void tick(double seconds)
    {
        clock_.advance(seconds);
        controller()->_timerFired();
    }

    testsupport::ScopedFakeClock clock_;
    NSWindow* window_ = nullptr;
};

}  // namespace

TEST_F(ToolTips, ATipShowsOnlyOnceTheMouseRestsAndGoesAtAKey)
{
    for (int step = 0; step < 4; ++step) {
        moveTo(150 + step, 150);
        tick(0.5);
    }
    EXPECT_FALSE(tip()->isShown()) << "a moving mouse shows no tip";
    tick(0.5);
    ASSERT_TRUE(tip()->isShown());
    EXPECT_EQ(tipText(), "left");
    const NSRect frame = tip()->frame();
    EXPECT_EQ(frame.origin.x, 153);
    EXPECT_LT(NSMaxY(frame), 150) << "below the pointer";

    controller()->_handleEvent(NSEvent::keyEventWithType(NSEventTypeKeyDown, 0, CFSTR("a"), CFSTR("a"), false, 0));
    EXPECT_FALSE(tip()->isVisible()) << "a key hides the tip at once";
    tick(1);
    EXPECT_FALSE(tip()->isShown()) << "no tip before the mouse moves again";
}

TEST_F(ToolTips, AChangedTipUnderTheMouseSwapsTheTextAndLeavingTheViewFadesIt)
{
    moveTo(150, 150);
    tick(1);
    ASSERT_EQ(tipText(), "left");
    moveTo(350, 150);
    tick(0.5);
    EXPECT_TRUE(tip()->isShown());
    EXPECT_EQ(tipText(), "right");

    moveTo(600, 150);
    tick(0.5);
    EXPECT_TRUE(tip()->isShown()) << "the tip stays a second after the mouse left";
    tick(1);
    EXPECT_FALSE(tip()->isShown()) << "then it fades";
}

TEST_F(ToolTips, TheTipWindowStaysOnTheScreen)
{
    struct Case {
        const char* name;
        NSPoint mouse;
        CGFloat x;
        bool above;
    };
    tip()->setString_wrapText(CFSTR("a tip"), false);
    const CGFloat width = tip()->frame().size.width;
    const Case cases[] = {
        {"in the middle", {700, 450}, 700, false},
        {"near the bottom", {700, 10}, 700, true},
        {"near the right edge", {1435, 450}, 1440 - width, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tip()->positionAtMouseLocation(c.mouse);
        const NSRect frame = tip()->frame();
        EXPECT_EQ(frame.origin.x, c.x);
        EXPECT_EQ(frame.origin.y, c.above ? c.mouse.y + 30 : frame.origin.y);
        EXPECT_EQ(frame.origin.y > c.mouse.y, c.above);
        EXPECT_GE(frame.origin.y, 0);
    }
}
