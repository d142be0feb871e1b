#include "platform/appkit/controls/stepper.h"

#include "platform/appkit/color.h"
#include "platform/appkit/event.h"
#include "platform/appkit/graphics.h"

#include <algorithm>

NSStepper::NSStepper(NSRect frame) : NSControl(frame) {}

void NSStepper::step(int direction)
{
    if (!isEnabled() || direction == 0)
        return;
    double value = doubleValue() + (direction > 0 ? increment_ : -increment_);
    if (wraps_ && value > max_)
        value = min_;
    else if (wraps_ && value < min_)
        value = max_;
    setDoubleValue(std::clamp(value, min_, std::max(min_, max_)));
    userChangedValue_();
}

void NSStepper::mouseDown(const NSEvent* event)
{
    const NSPoint point = convertPoint_fromView(event->locationInWindow(), nullptr);
    const NSRect bounds = this->bounds();
    const CGFloat middle = bounds.origin.y + bounds.size.height / 2;
    const bool upper = isFlipped() ? point.y < middle : point.y >= middle;
    step(upper ? 1 : -1);
}

namespace {

// A filled triangle in the rectangle, pointing up or down.
void drawArrow(NSRect box, bool up)
{
    NSBezierPath* path = NSBezierPath::bezierPath();
    const CGFloat top = box.origin.y + box.size.height;
    const CGFloat tip = up ? top : box.origin.y;
    const CGFloat base = up ? box.origin.y : top;
    path->moveToPoint(NSMakePoint(box.origin.x, base));
    path->lineToPoint(NSMakePoint(box.origin.x + box.size.width, base));
    path->lineToPoint(NSMakePoint(box.origin.x + box.size.width / 2, tip));
    path->closePath();
    path->fill();
}

} // namespace

void NSStepper::drawRect(NSRect)
{
    const NSRect bounds = this->bounds();
    NSColor::colorWithDeviceRed_green_blue_alpha(0.92, 0.92, 0.92, 1)->setFill();
    NSRectFill(bounds);
    (isEnabled() ? NSColor::blackColor() : NSColor::colorWithDeviceRed_green_blue_alpha(0.6, 0.6, 0.6, 1))->setFill();
    const CGFloat half = bounds.size.height / 2;
    const CGFloat width = std::min<CGFloat>(bounds.size.width - 4, 8);
    const CGFloat height = std::min<CGFloat>(half - 3, 5);
    const CGFloat x = bounds.origin.x + (bounds.size.width - width) / 2;
    const bool flipped = isFlipped();
    const CGFloat bottom = bounds.origin.y;
    const CGFloat upperY = (flipped ? bottom : bottom + half) + (half - height) / 2;
    const CGFloat lowerY = (flipped ? bottom + half : bottom) + (half - height) / 2;
    drawArrow(NSMakeRect(x, upperY, width, height), !flipped);
    drawArrow(NSMakeRect(x, lowerY, width, height), flipped);
}
