#include "ui/controls/hold_down_menu_button.h"

#include "platform/appkit/color.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/timer.h"
#include "core/logging.h"

KQHoldDownMenuButton::KQHoldDownMenuButton(NSRect frame) : NSView(frame) {}

KQHoldDownMenuButton::~KQHoldDownMenuButton()
{
    if (holdTimer_)
        holdTimer_->invalidate();
}

void KQHoldDownMenuButton::setImage(NSImage* image)
{
    image_ = CFRef<NSImage*>::retain(image);
    setNeedsDisplay(true);
}

NSRect KQHoldDownMenuButton::arrowRect() const
{
    const NSRect b = bounds();
    const CGFloat y = isFlipped() ? b.origin.y + b.size.height - 1 - KQHoldDownTriangleHeight : b.origin.y + 1;
    return NSMakeRect(b.origin.x + b.size.width - KQHoldDownTriangleWidth, y, KQHoldDownTriangleWidth,
                      KQHoldDownTriangleHeight);
}

void KQHoldDownMenuButton::mouseDown(const NSEvent* event)
{
    if (!enabled_ || pressed_)
        return;
    pressed_ = true;
    highlighted_ = true;
    setNeedsDisplay(true);
    const CFRef<NSEvent*> press = CFRef<NSEvent*>::retain(const_cast<NSEvent*>(event));
    holdTimer_ = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(_popUpDelay, false, [this, press](NSTimer*) {
        holdTimer_ = {};
        endPress();
        showPopupMenuForEvent(press.get());
    }));
}

void KQHoldDownMenuButton::mouseUp(const NSEvent*)
{
    if (!pressed_ || !holdTimer_)
        return;
    holdTimer_->invalidate();
    holdTimer_ = {};
    endPress();
    if (action_)
        action_();
}

void KQHoldDownMenuButton::endPress()
{
    pressed_ = false;
    highlighted_ = false;
    setNeedsDisplay(true);
}

void KQHoldDownMenuButton::showPopupMenuForEvent(const NSEvent*)
{
    if (!menu()) {
        XBLogWarning("No menu set for button");
        return;
    }
    platform::popUpMenu_belowView(menu(), this, 5);
}

void KQHoldDownMenuButton::drawRect(NSRect)
{
    if (image_) {
        const NSSize size = image_->size();
        image_->drawInRect(NSMakeRect(0, 0, size.width, size.height), highlighted_ ? 0.6 : 1.0);
    }
    const NSRect arrow = arrowRect();
    // The point of the arrow is towards the bottom edge.
    const CGFloat base = isFlipped() ? arrow.origin.y : arrow.origin.y + arrow.size.height;
    const CGFloat tip = isFlipped() ? arrow.origin.y + arrow.size.height : arrow.origin.y;
    CGContextRef context = NSGraphicsContext::currentContext()->CGContext();
    CGContextSaveGState(context);
    const auto white = CFRef<CGColorRef>::adopt(CGColorCreateGenericRGB(1, 1, 1, 1));
    CGContextSetShadowWithColor(context, CGSizeMake(0, -1), 0, white.get());
    CGContextSetRGBFillColor(context, 0, 0, 0, 1);
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, arrow.origin.x, base);
    CGContextAddLineToPoint(context, arrow.origin.x + arrow.size.width, base);
    CGContextAddLineToPoint(context, arrow.origin.x + arrow.size.width / 2, tip);
    CGContextClosePath(context);
    CGContextFillPath(context);
    CGContextRestoreGState(context);
}
