#include "draggable_view.h"

#include "platform/appkit/event.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/string.h"

#include <cmath>
#include <cstdio>

namespace {

CFRef<CFStringRef> keyOf(const std::string& identifier)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(identifier));
}

}  // namespace

void KQDraggableView::setFrame(NSRect frame)
{
    if (NSView* parent = superview(); parent && parent->frame().size.width < frame.size.width)
        frame.origin.x = (parent->frame().size.width - frame.size.width) / 2;
    NSView::setFrame(frame);
}

void KQDraggableView::savePosition()
{
    NSView* parent = superview();
    if (!parent || identifier_.empty())
        return;
    const NSSize outer = parent->frame().size;
    const NSRect own = frame();
    if (outer.width <= own.size.width || outer.height <= own.size.height)
        return;
    char text[96];
    std::snprintf(text, sizeof text, "{%.17g, %.17g}", own.origin.x / (outer.width - own.size.width),
                  own.origin.y / (outer.height - own.size.height));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(keyOf(text).get(), keyOf(identifier_).get());
}

void KQDraggableView::moveToPosition()
{
    NSView* parent = superview();
    if (!parent || identifier_.empty())
        return;
    const CFTypeRef stored = NSUserDefaults::standardUserDefaults()->objectForKey(keyOf(identifier_).get());
    double x = 0, y = 0;
    if (!stored || CFGetTypeID(stored) != CFStringGetTypeID()
        || std::sscanf(CFStringToUTF8(static_cast<CFStringRef>(stored)).c_str(), "{%lf, %lf}", &x, &y) != 2)
        return;
    const NSSize outer = parent->frame().size;
    const NSRect own = frame();
    if (outer.width <= own.size.width || outer.height <= own.size.height || !std::isfinite(x) || !std::isfinite(y))
        return;
    setFrameOrigin(NSMakePoint(std::round((outer.width - own.size.width) * x), std::round((outer.height - own.size.height) * y)));
}

void KQDraggableView::viewDidMoveToSuperview()
{
    if (!superview())
        return;
    const CFRef<KQDraggableView*> self = CFRef<KQDraggableView*>::retain(this);
    dispatch_async_main([self] { self->moveToPosition(); });
}

void KQDraggableView::mouseDown(const NSEvent* event)
{
    origin_ = frame().origin;
    mouseStart_ = event->locationInWindow();
    dragging_ = true;
    draggingDidChange();
    if (delegate_)
        delegate_->draggableViewDidStartDrag(this);
}

void KQDraggableView::dragTo(NSPoint mouse)
{
    NSView* parent = superview();
    if (!parent)
        return;
    NSRect moved = frame();
    moved.origin.x = std::round(origin_.x + mouse.x - mouseStart_.x);
    moved.origin.y = std::round(origin_.y + mouse.y - mouseStart_.y);
    const NSSize outer = parent->frame().size;
    const double right = moved.origin.x + moved.size.width - outer.width;
    const double top = moved.origin.y + moved.size.height - outer.height;
    const double left = moved.origin.x, bottom = moved.origin.y;
    if (right > 0)
        moved.origin.x -= right;
    if (left < 0)
        moved.origin.x -= left;
    if (top > 0)
        moved.origin.y -= top;
    if (bottom < 0)
        moved.origin.y -= bottom;
    setFrame(moved);
}

void KQDraggableView::mouseDragged(const NSEvent* event)
{
    if (dragging_)
        dragTo(event->locationInWindow());
}

void KQDraggableView::mouseUp(const NSEvent* event)
{
    if (!dragging_)
        return;
    dragTo(event->locationInWindow());
    savePosition();
    dragging_ = false;
    draggingDidChange();
    if (delegate_)
        delegate_->draggableViewDidFinishDrag(this);
}
