#include "ui/controls/tooltips.h"

#include "core/text/text_layout.h"
#include "platform/appkit/color.h"
#include "platform/appkit/cursor.h"
#include "platform/appkit/event.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/appkit/controls/menu_tracking.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/controls/toolbar.h"
#include "platform/toolbox/events.h"
#include "ui/event_notices.h"
#include "core/logging.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr CFTypeID kToolTipWindowTypeID = 0x58425454;   // 'XBTT'
constexpr double kTimerSeconds = 0.5;
constexpr double kRestSeconds = 1;
constexpr double kLongestShowSeconds = 10;
constexpr double kLeftAreasSeconds = 1;
constexpr double kFadeSeconds = 0.25;
constexpr CGFloat kWrapWidth = 100;
constexpr CGFloat kGapBelowCursor = 5;
constexpr CGFloat kAboveWhenLow = 30;
constexpr CGFloat kPlainCursorHeight = 16;

double now()
{
    return static_cast<double>(GetCurrentEventTime());
}

bool forbidsToolTip(NSEventType type)
{
    switch (type) {
    case NSEventTypeLeftMouseDown:
    case NSEventTypeRightMouseDown:
    case NSEventTypeOtherMouseDown:
    case NSEventTypeLeftMouseDragged:
    case NSEventTypeRightMouseDragged:
    case NSEventTypeOtherMouseDragged:
    case NSEventTypeKeyDown:
    case NSEventTypeKeyUp:
        return true;
    default:
        return false;
    }
}

bool allowsToolTip(NSEventType type)
{
    return type == NSEventTypeLeftMouseUp || type == NSEventTypeRightMouseUp || type == NSEventTypeOtherMouseUp ||
           type == NSEventTypeMouseMoved;
}

// Events that leave a shown tip in place: moves, entering and leaving, and the types from flags
// changed to tablet events (the scroll wheel among them).
bool keepsShownToolTip(NSEventType type)
{
    return type == 0 || type == NSEventTypeMouseMoved || type == NSEventTypeMouseEntered ||
           type == NSEventTypeMouseExited || (type >= 12 && type <= 24) || type > 27;
}

// The front-most subview under the point, descending from the view; null when the point lies
// outside the view's bounds. The point is in the view's coordinates.
NSView* deepestViewAt(NSView* view, NSPoint point)
{
    if (!view || !NSPointInRect(point, view->bounds()))
        return nullptr;
    for (;;) {
        NSView* inner = nullptr;
        const auto& subviews = view->subviews();
        for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
            if (NSPointInRect(view->convertPoint_toView(point, *it), (*it)->bounds())) {
                inner = *it;
                break;
            }
        }
        if (!inner)
            return view;
        point = view->convertPoint_toView(point, inner);
        view = inner;
    }
}

// The program's visible window under the screen point that takes the mouse; the tooltip window
// lets it through.
NSWindow* windowAtScreenPoint(NSPoint point)
{
    for (NSWindow* window : NSWindow::orderedWindows()) {
        if (!window->ignoresMouseEvents() && NSPointInRect(point, window->frame()))
            return window;
    }
    return nullptr;
}

NSView* viewWithToolTipAt(NSWindow* window, NSPoint screenPoint)
{
    const NSPoint base = window->convertScreenToBase(screenPoint);
    NSView* content = NSWindow_contentView(window);
    if (content) {
        if (NSView* hit = deepestViewAt(content, content->convertPoint_fromView(base, nullptr)))
            return hit;
    }
    NSToolbar* toolbar = window->toolbar();
    if (!toolbar || !toolbar->isVisible())
        return nullptr;
    for (NSToolbarItem* item : toolbar->visibleItems()) {
        NSView* view = item->view();
        if (!view || !view->window())
            continue;
        if (NSView* hit = deepestViewAt(view, view->convertPoint_fromView(base, nullptr)))
            return hit;
    }
    return nullptr;
}

// The cursor's extent below its hot spot.
CGFloat cursorDepthBelowHotSpot()
{
    const NSCursor* cursor = NSCursor::currentCursor();
    if (!cursor || !cursor->image())
        return kPlainCursorHeight;
    return static_cast<CGFloat>(CGImageGetHeight(cursor->image())) - cursor->hotSpot().y;
}

}  // namespace

// ---- The text view ----

ToolTipTextView_XB::ToolTipTextView_XB(NSRect frame) : NSView(frame), string_(CFRef<CFStringRef>::retain(CFSTR(""))) {}

NSSize ToolTipTextView_XB::setString_wrapText(CFStringRef text, bool wrap)
{
    string_ = CFRef<CFStringRef>::retain(text ? text : CFSTR(""));
    const CGSize used = text_size_with_max_width(string_.get(), nullptr, wrap ? kWrapWidth : std::numeric_limits<CGFloat>::max());
    setNeedsDisplay(true);
    return NSMakeSize(used.width, used.height + 2 * kTextInsetHeight);
}

void ToolTipTextView_XB::drawViewBackgroundInRect(NSRect)
{
    const NSRect inset = NSInsetRect(bounds(), 0.5, 0.5);
    NSColor::colorWithDeviceRed_green_blue_alpha(1.0, 1.0, 0.8431373, 0.8666667)->setFill();
    NSRectFill(inset);
    NSColor::colorWithDeviceRed_green_blue_alpha(0, 0, 0, 0.3333333)->setStroke();
    NSBezierPath::bezierPathWithRect(inset)->stroke();
}

void ToolTipTextView_XB::drawRect(NSRect dirtyRect)
{
    drawViewBackgroundInRect(dirtyRect);
    NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
    if (!graphics)
        return;
    const NSRect text = NSInsetRect(bounds(), 0, kTextInsetHeight);
    CGContextDrawAttributedTextInRect(graphics->CGContext(), string_.get(), nullptr, text);
}

// ---- The window ----

ToolTipWindow_XB::ToolTipWindow_XB()
    : NSWindow(NSMakeRect(0, 0, 100, 100), NSWindowStyleMaskBorderless), textView_(new ToolTipTextView_XB(NSMakeRect(0, 0, 100, 100)))
{
    setLevel(NSPopUpMenuWindowLevel + 1);
    setOpaque(false);
    setContentColor(RGBColor{0xFFFF, 0xFFFF, 0xD7D7});
    setIgnoresMouseEvents(true);
    setHidesOnDeactivate(true);
    NSWindow_setContentView(this, textView_);
    textView_->release();
}

ToolTipWindow_XB::~ToolTipWindow_XB()
{
    endFade();
}

// The fade holds the window while it runs: ending it lets go of both.
void ToolTipWindow_XB::endFade()
{
    const CFRef<NSViewAnimation*> fade = std::move(fadeOut_);
    if (!fade)
        return;
    fade->setDelegate(nullptr);
    fade->stopAnimation();
}

void ToolTipWindow_XB::close()
{
    endFade();
    NSWindow::close();
}

bool ToolTipWindow_XB::isFading() const
{
    return fadeOut_ && fadeOut_->isAnimating();
}

bool ToolTipWindow_XB::isShown() const
{
    return isVisible() && !isFading();
}

void ToolTipWindow_XB::show()
{
    endFade();
    setAlphaValue(1);
    orderFront();
}

void ToolTipWindow_XB::hide(bool fade)
{
    if (!isShown())
        return;
    if (!fade) {
        orderOut();
        return;
    }
    fadeOut_ = CFRef<NSViewAnimation*>::adopt(new NSViewAnimation({NSViewAnimationStep::fadingOutWindow(this)}));
    fadeOut_->setDuration(kFadeSeconds);
    fadeOut_->setDelegate(this);
    fadeOut_->startAnimation();
}

void ToolTipWindow_XB::animationDidEnd(NSViewAnimation*)
{
    orderOut();
    fadeOut_ = {};
}

void ToolTipWindow_XB::animationDidStop(NSViewAnimation*)
{
    orderOut();
    fadeOut_ = {};
}

void ToolTipWindow_XB::setString_wrapText(CFStringRef text, bool wrap)
{
    endFade();
    const NSSize size = textView_->setString_wrapText(text, wrap);
    NSRect frame = this->frame();
    frame.origin.y += frame.size.height - size.height;
    frame.size = size;
    setFrame_display(frame, true);
}

CFStringRef ToolTipWindow_XB::string() const
{
    return textView_->string();
}

void ToolTipWindow_XB::positionAtMouseLocation(NSPoint mouse)
{
    const platform::ScreenFrames* screen = nullptr;
    const auto screens = platform::screens().screens();
    for (const platform::ScreenFrames& candidate : screens) {
        if (NSPointInRect(mouse, candidate.frame) ||
            (mouse.x >= candidate.frame.origin.x && mouse.x <= NSMaxX(candidate.frame) && mouse.y == NSMaxY(candidate.frame))) {
            screen = &candidate;
            break;
        }
    }
    if (!screen) {
        XBLogError("no screen holds the mouse location (%g, %g)", mouse.x, mouse.y);
        return;
    }
    NSRect frame = this->frame();
    frame.origin.y = mouse.y - cursorDepthBelowHotSpot() - frame.size.height - kGapBelowCursor;
    if (frame.origin.y < screen->frame.origin.y)
        frame.origin.y = mouse.y + kAboveWhenLow;
    frame.origin.x = mouse.x;
    if (frame.origin.x < screen->frame.origin.x)
        frame.origin.x = screen->frame.origin.x;
    else if (NSMaxX(frame) > NSMaxX(screen->frame))
        frame.origin.x = NSMaxX(screen->frame) - frame.size.width;
    setFrame_display(frame, true);
}

// ---- The controller ----

ToolTipController_XB* ToolTipController_XB::sharedToolTipController()
{
    static ToolTipController_XB* controller = new ToolTipController_XB();
    return controller;
}

void ToolTipController_XB::startup()
{
    if (toolTipWindow_)
        return;
    toolTipWindow_ = CFRef<ToolTipWindow_XB*>::adopt(new ToolTipWindow_XB());
    toolTipWindow_->setReleasedWhenClosed(false);
    toolTipWindow_->setString_wrapText(CFSTR(""), true);
    timer_ = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(kTimerSeconds, true, [this](NSTimer*) { _timerFired(); }));
    observer_ = NSNotificationCenter::defaultCenter()->addObserver(
        CFSTR("NOTIFICATION__After_Event_Sent"), nullptr, [this](const NSNotification& notification) {
            const NSEvent* event = NOTIFICATION__Event_Sent(notification);
            if (!event) {
                XBLogError("failed expectation: theEvent");
                return;
            }
            _handleEvent(event);
        });
}

void ToolTipController_XB::shutdown()
{
    if (observer_)
        NSNotificationCenter::defaultCenter()->removeObserver(observer_);
    observer_ = 0;
    if (timer_)
        timer_->invalidate();
    timer_ = {};
    if (toolTipWindow_)
        toolTipWindow_->close();
    toolTipWindow_ = {};
    lastShownToolTip_ = {};
    lastEventCanPreceedToolTip_ = false;
}

ToolTipController_XB::~ToolTipController_XB()
{
    shutdown();
}

void ToolTipController_XB::_handleEvent(const NSEvent* event)
{
    const NSEventType type = event->type();
    if (forbidsToolTip(type))
        lastEventCanPreceedToolTip_ = false;
    else if (allowsToolTip(type))
        lastEventCanPreceedToolTip_ = true;
    lastEventTime_ = event->timestamp();
    _updateToolTipForEvent(event);
}

void ToolTipController_XB::_updateToolTipForEvent(const NSEvent* event)
{
    if (toolTipWindow_ && toolTipWindow_->isShown() && !keepsShownToolTip(event->type()))
        _hideToolTip(false);
}

void ToolTipController_XB::_timerFired()
{
    if (!toolTipWindow_ || platform::isMenuOpen())
        return;
    const double time = now();
    const bool shown = toolTipWindow_->isShown();
    if (!shown && !(lastEventCanPreceedToolTip_ && time - lastEventTime_ >= kRestSeconds && GetCurrentButtonState() == 0))
        return;
    if (_tryShowToolTip()) {
        lastTimeInsideToolTipWindow_ = time;
        if (time - lastTimeToolTipChanged_ > kLongestShowSeconds)
            _hideToolTip(true);
    } else if (toolTipWindow_->isShown() && time - lastTimeInsideToolTipWindow_ > kLeftAreasSeconds) {
        _hideToolTip(true);
    }
}

CFStringRef ToolTipController_XB::toolTipAtScreenPoint(NSPoint point, bool* wrap)
{
    NSWindow* window = windowAtScreenPoint(point);
    NSView* hit = window ? viewWithToolTipAt(window, point) : nullptr;
    const auto* source = dynamic_cast<const ToolTipSource_XB*>(hit);
    if (!source)
        return nullptr;
    return source->toolTipAtPoint_wrapText(hit->convertPoint_fromView(window->convertScreenToBase(point), nullptr), wrap);
}

bool ToolTipController_XB::_tryShowToolTip()
{
    const NSPoint mouse = NSEvent::mouseLocation();
    bool wrap = true;
    CFStringRef tip = toolTipAtScreenPoint(mouse, &wrap);
    if (!tip)
        return false;
    if (lastShownToolTip_ && toolTipWindow_->isShown() && CFEqual(lastShownToolTip_.get(), tip))
        return true;
    lastShownToolTip_ = CFRef<CFStringRef>::retain(tip);
    if (toolTipWindow_->isShown())
        toolTipWindow_->hide(false);
    toolTipWindow_->setString_wrapText(tip, wrap);
    toolTipWindow_->positionAtMouseLocation(mouse);
    toolTipWindow_->show();
    lastTimeToolTipChanged_ = now();
    return true;
}

void ToolTipController_XB::_hideToolTip(bool fade)
{
    if (!toolTipWindow_ || !toolTipWindow_->isShown())
        return;
    lastShownToolTip_ = {};
    lastEventCanPreceedToolTip_ = false;
    toolTipWindow_->hide(fade);
}
