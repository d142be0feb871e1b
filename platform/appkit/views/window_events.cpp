// A window's routing of its views' events: hit testing, the mouse-down view, the first responder,
// tracking areas and the key-view loop.
#include "platform/appkit/event.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/mouse_tracking.h"
#include "platform/appkit/tracking_events.h"
#include "platform/appkit/views/view.h"

#include <algorithm>

namespace {

// The view of the window under the point (window base coordinates); null when none.
NSView* viewAt(const NSWindow* window, NSPoint location)
{
    NSView* content = NSWindow_contentView(window);
    return content ? content->hitTest(location) : nullptr;
}

// The visible views of the tree, each with its tracking areas, front to back.
void collectTracking(NSView* view, std::vector<std::pair<NSView*, NSTrackingArea*>>& areas)
{
    if (view->isHidden())
        return;
    for (auto it = view->subviews().rbegin(); it != view->subviews().rend(); ++it)
        collectTracking(*it, areas);
    for (const CFRef<NSTrackingArea*>& area : view->trackingAreas())
        areas.emplace_back(view, area.get());
}

bool isTrackingActive(const NSWindow* window, const NSTrackingArea* area)
{
    const NSTrackingAreaOptions options = area->options();
    if (options & (NSTrackingActiveAlways | NSTrackingActiveInActiveApp))
        return true;
    if (options & NSTrackingActiveWhenFirstResponder)
        return window->firstResponder() == area->owner();
    return window->isKeyWindow() || !(options & NSTrackingActiveInKeyWindow);
}

// The event being delivered for a tracking area, and the area.
const NSEvent* gTrackedEvent = nullptr;
NSTrackingArea* gTrackedArea = nullptr;

enum class Tracked { entered, moved, exited };

// Delivers an event of the area to its owner; the area stays known to the owner during the call.
void deliverTracked(NSTrackingArea* area, Tracked kind, const NSEvent* event)
{
    const NSEvent* delivered = kind == Tracked::entered  ? NSEvent::mouseEventFromEvent(event, NSEventTypeMouseEntered)
                               : kind == Tracked::exited ? NSEvent::mouseEventFromEvent(event, NSEventTypeMouseExited)
                                                         : event;
    const NSEvent* outerEvent = gTrackedEvent;
    NSTrackingArea* outerArea = gTrackedArea;
    gTrackedEvent = delivered;
    gTrackedArea = area;
    if (kind == Tracked::entered)
        area->owner()->mouseEntered(delivered);
    else if (kind == Tracked::exited)
        area->owner()->mouseExited(delivered);
    else
        area->owner()->mouseMoved(delivered);
    gTrackedEvent = outerEvent;
    gTrackedArea = outerArea;
}

}  // namespace

NSTrackingArea* NSEvent_trackingArea(const NSEvent* event)
{
    return event && event == gTrackedEvent ? gTrackedArea : nullptr;
}

NSResponder* NSWindow::firstResponder() const
{
    NSView* view = NSWindow_firstResponder(this);
    return view ? static_cast<NSResponder*>(view) : const_cast<NSWindow*>(this);
}

bool NSWindow::makeFirstResponder(NSResponder* responder)
{
    if (!responder || responder == this)
        return NSWindow_makeFirstResponder(this, nullptr);
    auto* view = dynamic_cast<NSView*>(responder);
    return view && NSWindow_makeFirstResponder(this, view);
}

// A click in a window that is not key makes it key (and main when it can be), whether or not a
// window manager activates it.
void NSWindow::becomeKeyOnClick()
{
    // The window manager raises a clicked window also above its child windows: they go back in front.
    if (!children_.empty())
        syncHostOrder();
    if (keyWindow() == this)
        return;
    makeKeyWindow();
    if (keyWindow() == this)
        makeMainWindow();
}

bool NSWindow::passMouseBelow(const NSEvent* event)
{
    const NSEventType type = event->type();
    const bool press = type == NSEventTypeLeftMouseDown || type == NSEventTypeRightMouseDown;
    const bool release = type == NSEventTypeLeftMouseUp || type == NSEventTypeRightMouseUp;
    if (!press && !release && type != NSEventTypeLeftMouseDragged && type != NSEventTypeRightMouseDragged &&
        type != NSEventTypeMouseMoved)
        return false;
    const NSPoint screen{frame_.origin.x + event->locationInWindow().x, frame_.origin.y + event->locationInWindow().y};
    NSWindow* below = mousePassedTo_ && !press ? windowWithWindowNumber(mousePassedTo_) : nullptr;
    if (!below && (press || !mousePassedTo_)) {
        const std::vector<NSWindow*> shown = orderedWindows();
        const auto self = std::find(shown.begin(), shown.end(), this);
        const auto under = std::find_if(self == shown.end() ? shown.begin() : self + 1, shown.end(), [&screen](NSWindow* w) {
            return !w->ignoresMouseEvents() && NSPointInRect(screen, w->frame());
        });
        below = under == shown.end() ? nullptr : *under;
    }
    if (press)
        mousePassedTo_ = below ? below->windowNumber() : 0;
    if (release)
        mousePassedTo_ = 0;
    if (below) {
        const NSRect frame = below->frame();
        below->sendEvent(
            NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
                type, NSMakePoint(screen.x - frame.origin.x, screen.y - frame.origin.y), event->modifierFlags(),
                event->timestamp(), below->windowNumber(), nullptr, 0, event->clickCount(), 1));
    }
    return true;
}

void NSWindow::sendEvent(const NSEvent* event)
{
    if (!event || !isLive(this) || platform::takeTrackedEvent(this, event))
        return;
    if (ignoresMouseEvents_ && passMouseBelow(event))
        return;
    const CFRef<NSWindow*> keepAlive = CFRef<NSWindow*>::retain(this);
    const NSPoint location = event->locationInWindow();
    switch (event->type()) {
    case NSEventTypeLeftMouseDown: {
        becomeKeyOnClick();
        NSView* hit = viewAt(this, location);
        NSResponder* target = hit ? static_cast<NSResponder*>(hit) : this;
        if (hit && hit->acceptsFirstResponder() && firstResponder() != hit)
            makeFirstResponder(hit);
        mouseDownResponder_ = CFRef<NSResponder*>::retain(target);
        target->mouseDown(event);
        break;
    }
    case NSEventTypeLeftMouseDragged:
    case NSEventTypeLeftMouseUp:
    case NSEventTypeRightMouseDragged:
    case NSEventTypeRightMouseUp: {
        const CFRef<NSResponder*> target = mouseDownResponder_ ? mouseDownResponder_
                                                               : CFRef<NSResponder*>::retain(viewAt(this, location));
        NSResponder* receiver = target ? target.get() : this;
        const NSEventType type = event->type();
        if (type == NSEventTypeLeftMouseUp || type == NSEventTypeRightMouseUp)
            mouseDownResponder_ = {};
        if (type == NSEventTypeLeftMouseDragged)
            receiver->mouseDragged(event);
        else if (type == NSEventTypeLeftMouseUp)
            receiver->mouseUp(event);
        else if (type == NSEventTypeRightMouseDragged)
            receiver->rightMouseDragged(event);
        else
            receiver->rightMouseUp(event);
        break;
    }
    case NSEventTypeRightMouseDown: {
        becomeKeyOnClick();
        NSView* hit = viewAt(this, location);
        NSResponder* target = hit ? static_cast<NSResponder*>(hit) : this;
        mouseDownResponder_ = CFRef<NSResponder*>::retain(target);
        target->rightMouseDown(event);
        break;
    }
    case NSEventTypeScrollWheel:
        if (NSView* hit = viewAt(this, location))
            hit->scrollWheel(event);
        else
            scrollWheel(event);
        break;
    case NSEventTypeMagnify:
        if (NSView* hit = viewAt(this, location))
            hit->magnifyWithEvent(event);
        else
            magnifyWithEvent(event);
        break;
    case NSEventTypeMouseMoved: {
        std::vector<std::pair<NSView*, NSTrackingArea*>> areas;
        if (NSView* content = NSWindow_contentView(this))
            collectTracking(content, areas);
        std::vector<const NSObject*> inside;
        for (const auto& [view, area] : areas) {
            const NSRect rect = (area->options() & NSTrackingInVisibleRect) ? view->bounds() : area->rect();
            if (!isTrackingActive(this, area) || !NSPointInRect(view->convertPoint_fromView(location, nullptr), rect))
                continue;
            inside.push_back(area);
            const bool wasInside =
                std::find(enteredAreas_.begin(), enteredAreas_.end(), area) != enteredAreas_.end();
            if (!wasInside && (area->options() & NSTrackingMouseEnteredAndExited))
                deliverTracked(area, Tracked::entered, event);
            if (area->options() & NSTrackingMouseMoved)
                deliverTracked(area, Tracked::moved, event);
        }
        for (const auto& [view, area] : areas) {
            const bool left = std::find(enteredAreas_.begin(), enteredAreas_.end(), area) != enteredAreas_.end() &&
                              std::find(inside.begin(), inside.end(), area) == inside.end();
            if (left && (area->options() & NSTrackingMouseEnteredAndExited))
                deliverTracked(area, Tracked::exited, event);
        }
        enteredAreas_ = std::move(inside);
        if (acceptsMouseMovedEvents_)
            firstResponder()->mouseMoved(event);
        break;
    }
    case NSEventTypeMouseExited: {
        // The pointer left the window: every area it was in.
        std::vector<std::pair<NSView*, NSTrackingArea*>> areas;
        if (NSView* content = NSWindow_contentView(this))
            collectTracking(content, areas);
        const std::vector<const NSObject*> left = std::move(enteredAreas_);
        enteredAreas_.clear();
        for (const auto& [view, area] : areas)
            if (std::find(left.begin(), left.end(), area) != left.end() && (area->options() & NSTrackingMouseEnteredAndExited))
                deliverTracked(area, Tracked::exited, event);
        break;
    }
    case NSEventTypeKeyDown:
        firstResponder()->keyDown(event);
        break;
    case NSEventTypeKeyUp:
        firstResponder()->keyUp(event);
        break;
    case NSEventTypeFlagsChanged:
        firstResponder()->flagsChanged(event);
        break;
    default:
        break;
    }
}

void NSWindow::selectNextKeyView(NSObject*)
{
    NSView* current = NSWindow_firstResponder(this);
    NSView* next = current ? current->nextValidKeyView() : initialFirstResponder_;
    if (next)
        NSWindow_makeFirstResponder(this, next);
}

void NSWindow::selectPreviousKeyView(NSObject*)
{
    NSView* current = NSWindow_firstResponder(this);
    NSView* previous = current ? current->previousValidKeyView() : initialFirstResponder_;
    if (previous)
        NSWindow_makeFirstResponder(this, previous);
}

void NSWindow::invalidateCursorRectsForView(NSView* view)
{
    if (view)
        view->discardCursorRects();
}
