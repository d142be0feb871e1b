// The draggable panel: its place relative to the superview's free space is stored under its
// identifier and restored in a superview of another size; drags stay inside the superview; a panel
// wider than its superview is centred; a panel joining a superview goes to its place.
#include "moviewindow/draggable_view.h"

#include "platform/appkit/event.h"
#include "platform/appkit/services/user_defaults.h"
#include "tests/support/environment.h"

#include <gtest/gtest.h>

namespace {

NSEvent* mouse(NSEventType type, double x, double y)
{
    return NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
        type, NSMakePoint(x, y), 0, 0, 0, nullptr, 0, 1, 1);
}

struct Panels {
    Panels(NSSize outer, NSRect panel) : superview(new NSView(NSMakeRect(0, 0, outer.width, outer.height))), view(new KQDraggableView(panel))
    {
        view->setIdentifier("test.draggableView");
        superview->addSubview(view);
    }
    ~Panels()
    {
        view->release();
        superview->release();
    }
    NSView* superview;
    KQDraggableView* view;
};

TEST(DraggableView, ThePlaceIsKeptRelativeToTheFreeSpace)
{
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("test.draggableView"));
    {
        Panels first(NSMakeSize(1000, 600), NSMakeRect(400, 300, 200, 100));
        first.view->savePosition();
    }
    Panels second(NSMakeSize(1200, 700), NSMakeRect(0, 0, 200, 100));
    second.view->moveToPosition();
    EXPECT_EQ(second.view->frame().origin.x, 500);
    EXPECT_EQ(second.view->frame().origin.y, 360);

    Panels tooSmall(NSMakeSize(150, 700), NSMakeRect(0, 0, 200, 100));
    tooSmall.view->moveToPosition();   // no room: stays
    EXPECT_EQ(tooSmall.view->frame().origin.x, 0);
    tooSmall.view->setFrame(NSMakeRect(0, 0, 200, 100));
    EXPECT_EQ(tooSmall.view->frame().origin.x, -25);   // wider than its superview: centred
    EXPECT_EQ(tooSmall.view->frame().origin.y, 0);
}

TEST(DraggableView, DragsStayInsideTheSuperviewAndAreRemembered)
{
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("test.draggableView"));
    Panels panels(NSMakeSize(1000, 600), NSMakeRect(400, 300, 200, 100));
    panels.view->mouseDown(mouse(NSEventTypeLeftMouseDown, 450, 320));
    EXPECT_TRUE(panels.view->isDragging());
    panels.view->mouseDragged(mouse(NSEventTypeLeftMouseDragged, 10, 330.4));
    EXPECT_EQ(panels.view->frame().origin.x, 0);     // stopped at the left edge
    EXPECT_EQ(panels.view->frame().origin.y, 310);   // rounded
    panels.view->mouseUp(mouse(NSEventTypeLeftMouseUp, 1450, 900));
    EXPECT_FALSE(panels.view->isDragging());
    EXPECT_EQ(panels.view->frame().origin.x, 800);
    EXPECT_EQ(panels.view->frame().origin.y, 500);
    Panels again(NSMakeSize(500, 300), NSMakeRect(0, 0, 200, 100));   // joining: placed after the current event
    EXPECT_EQ(again.view->frame().origin.x, 0);
    EXPECT_TRUE(testsupport::runUntil([&] { return again.view->frame().origin.x == 300; }, 5));
    EXPECT_EQ(again.view->frame().origin.y, 200);
}

}  // namespace
