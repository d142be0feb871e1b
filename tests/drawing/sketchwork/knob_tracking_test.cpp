#include "drawing/sketchwork/framed_container.h"
#include "drawing/sketchwork/visual/visual_object.h"
#include "platform/appkit/services/undo_manager.h"
#include "platform/appkit/views/view.h"
#include "scripted_mouse.h"

#include <gtest/gtest.h>

namespace {

using sketchworktest::ScriptedMouse;

class TrackingScale : public ZBVisualFramedObjectDelegate {
public:
    double scale() const override { return 1; }
};

// A drawing view: y down from its top left, as the visual objects' space.
class FlippedView : public NSView {
public:
    using NSView::NSView;
    bool isFlipped() const override { return true; }
};

constexpr double kContentHeight = 300;

// A selected visual of the object (100, 50, 100, 50) in a window's flipped content view; the
// RightBottom knob's centre is at (200, 100) of the view.
struct TrackedObject {
    NSWindow* window = new NSWindow(400, kContentHeight);   // released when closed
    CFRef<FlippedView*> view = CFRef<FlippedView*>::adopt(new FlippedView(NSMakeRect(0, 0, 400, kContentHeight)));
    CFRef<ZBFramedContainer*> container = CFRef<ZBFramedContainer*>::adopt(new ZBFramedContainer(CGRectMake(0, 0, 1000, 1000)));
    CFRef<ZBFramedObject*> object = CFRef<ZBFramedObject*>::adopt(new ZBFramedObject(CGRectMake(100, 50, 100, 50)));
    CFRef<NSUndoManager*> undo = CFRef<NSUndoManager*>::adopt(new NSUndoManager());
    TrackingScale delegate;
    CFRef<ZBVisualFramedObject*> visual;

    TrackedObject()
    {
        NSWindow_setContentView(window, view.get());
        const void* members[] = {object.get()};
        container->addObjects(CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, members, 1, &kCFTypeArrayCallBacks)).get());
        undo->setGroupsByEvent(false);
        object->setUndoManager(undo.get());
        visual = CFRef<ZBVisualFramedObject*>::adopt(new ZBVisualFramedObject(object.get()));
        visual->setDelegate(&delegate);
        visual->update();
        visual->setSelected(true);
    }
    ~TrackedObject() { window->close(); }

    // The view point in the window's base coordinates.
    static NSPoint at(double x, double y) { return NSMakePoint(x, kContentHeight - y); }
    static NSEvent* press(double x, double y)
    {
        return NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            NSEventTypeLeftMouseDown, at(x, y), 0, 0, 0, nullptr, 0, 1, 1);
    }
    bool track(NSEvent* mouseDown)
    {
        undo->beginUndoGrouping();
        const bool tracked = visual->trackMouse_inView(mouseDown, view.get());
        undo->endUndoGrouping();
        return tracked;
    }
};

void expectFrame(CGRect frame, CGRect expected)
{
    EXPECT_EQ(frame.origin.x, expected.origin.x);
    EXPECT_EQ(frame.origin.y, expected.origin.y);
    EXPECT_EQ(frame.size.width, expected.size.width);
    EXPECT_EQ(frame.size.height, expected.size.height);
}

TEST(KnobTracking, FollowsTheMouseUntilTheButtonGoesUpAndUndoesInOneStep)
{
    TrackedObject tracked;
    ScriptedMouse mouse(tracked.window);
    mouse.add(NSEventTypeLeftMouseDragged, TrackedObject::at(230, 90));
    mouse.add(NSEventTypeLeftMouseDragged, TrackedObject::at(220, 110));
    mouse.add(NSEventTypeLeftMouseUp, TrackedObject::at(220, 110));
    mouse.add(NSEventTypeLeftMouseDragged, TrackedObject::at(300, 300));   // after the release: not taken

    ASSERT_TRUE(tracked.track(TrackedObject::press(200, 100)));
    EXPECT_EQ(mouse.left(), 1u);
    EXPECT_EQ(tracked.visual->movingKnob(), nullptr);
    expectFrame(tracked.object->frame(), CGRectMake(100, 50, 120, 60));

    tracked.undo->undo();
    expectFrame(tracked.object->frame(), CGRectMake(100, 50, 100, 50));
    EXPECT_FALSE(tracked.undo->canUndo());
}

TEST(KnobTracking, ALostReleaseEndsTheDragAtTheLastPoint)
{
    TrackedObject tracked;
    ScriptedMouse mouse(tracked.window);
    mouse.add(NSEventTypeLeftMouseDragged, TrackedObject::at(210, 105));

    ASSERT_TRUE(tracked.track(TrackedObject::press(200, 100)));
    expectFrame(tracked.object->frame(), CGRectMake(100, 50, 110, 55));
    tracked.undo->undo();
    expectFrame(tracked.object->frame(), CGRectMake(100, 50, 100, 50));
}

TEST(KnobTracking, APressOffTheKnobsStartsNoDragAndTakesNoEvent)
{
    TrackedObject tracked;
    ScriptedMouse mouse(tracked.window);
    mouse.add(NSEventTypeLeftMouseUp, TrackedObject::at(150, 75));

    EXPECT_FALSE(tracked.track(TrackedObject::press(150, 75)));
    EXPECT_EQ(mouse.left(), 1u);
    EXPECT_FALSE(tracked.undo->canUndo());
}

}  // namespace
