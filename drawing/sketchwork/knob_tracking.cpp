#include "drawing/sketchwork/visual/visual_object.h"

#include "platform/appkit/event.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/mouse_tracking.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"

namespace {

// Left-mouse-up, left-mouse-dragged and periodic events.
constexpr NSEventMask kKnobTrackingMask = 0x10044;
// How long one wait for the next event lasts before the loop looks at the button again.
constexpr double kKnobTrackingWaitSeconds = 0.25;

bool primaryButtonDown() { return platform::eventPump().mouseButtons() & platform::kPrimaryMouseButton; }

}  // namespace

CGPoint ZBVisualFramedObject::pointFromEvent_inView(const NSEvent* event, const NSView* view)
{
    const NSPoint point = view->convertPoint_fromView(event->locationInWindow(), nullptr);
    if (const auto* space = dynamic_cast<const ZBVisualContainerSpaceView*>(view))
        return space->pointInVisualContainerSpaceFromPointInViewSpace(point);
    return point;
}

bool ZBVisualFramedObject::trackMouse_inView(const NSEvent* mouseDown, NSView* view)
{
    const CFRef<ZBVisualFramedObject*> keepAlive = CFRef<ZBVisualFramedObject*>::retain(this);
    const CFRef<NSView*> keepView = CFRef<NSView*>::retain(view);
    CGPoint point = pointFromEvent_inView(mouseDown, view);
    const CGRect bounds = layer()->bounds();
    if (!NSPointInRect(pointInLocalCoordinatesFromPoint(point), bounds) ||
        !startTrackingAtPoint_modifierFlags(point, mouseDown->modifierFlags()))
        return false;
    NSWindow* window = view->window();
    CFRef<NSEvent*> event = CFRef<NSEvent*>::retain(const_cast<NSEvent*>(mouseDown));
    for (;;) {
        continueTrackingAtPoint_modifierFlags(point, event->modifierFlags());
        if (event->type() == NSEventTypeLeftMouseUp)
            break;
        CFRef<NSEvent*> next = platform::nextEventMatchingMask(window, kKnobTrackingMask, kKnobTrackingWaitSeconds);
        if (next) {
            event = std::move(next);
            point = pointFromEvent_inView(event.get(), view);
        } else if (!NSWindow::isLive(window) || !primaryButtonDown()) {
            break;
        }
    }
    endTrackingAtPoint_modifierFlags(point, event->modifierFlags());
    return true;
}
