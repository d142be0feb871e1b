#include "movie/window/floating_control_views.h"

#include "platform/appkit/color.h"
#include "platform/appkit/event.h"
#include "platform/appkit/gradient.h"
#include "platform/appkit/graphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

NSColor* white(CGFloat level, CGFloat alpha = 1) { return NSColor::colorWithDeviceRed_green_blue_alpha(level, level, level, alpha); }

}  // namespace

NSBezierPath* KQRoundedRectPath(NSRect r, CGFloat radius)
{
    radius = std::min({radius, r.size.width / 2, r.size.height / 2});
    NSBezierPath* path = NSBezierPath::bezierPath();
    const CGFloat maxX = r.origin.x + r.size.width;
    const CGFloat maxY = r.origin.y + r.size.height;
    const struct { CGFloat x, y, start; } corners[] = {
        {maxX - radius, r.origin.y + radius, 270}, {maxX - radius, maxY - radius, 0},
        {r.origin.x + radius, maxY - radius, 90}, {r.origin.x + radius, r.origin.y + radius, 180}};
    bool first = true;
    for (const auto& corner : corners) {
        for (int step = 0; step <= 4; ++step) {
            const double angle = (corner.start + step * 22.5) * std::numbers::pi / 180;
            const NSPoint p = NSMakePoint(corner.x + radius * std::cos(angle), corner.y + radius * std::sin(angle));
            if (first)
                path->moveToPoint(p);
            else
                path->lineToPoint(p);
            first = false;
        }
    }
    path->closePath();
    return path;
}


void KQFloatingControlView::drawRect(NSRect dirtyRect)
{
    CGContextClearRect(NSGraphicsContext::currentContext() ? NSGraphicsContext::currentContext()->CGContext() : nullptr,
                       dirtyRect);
    NSGraphicsContext::saveGraphicsState();
    KQRoundedRectPath(bounds(), 7)->addClip();
    const auto gradient = CFRef<NSGradient*>::adopt(
        new NSGradient({{white(0.941176), 0}, {white(0.886275), 0.49}, {white(0.862745), 0.5}, {white(0.839216), 1.0}}));
    gradient->drawInRect_angle(bounds(), 270);
    NSGraphicsContext::restoreGraphicsState();
}

// ---- Slider ----

void KQSlider::setMinValue(double value)
{
    min_ = value;
    setNeedsDisplay(true);
}

void KQSlider::setMaxValue(double value)
{
    max_ = value;
    setNeedsDisplay(true);
}

NSRect KQSlider::slotRect() const
{
    const NSRect b = bounds();
    return NSMakeRect(kKnobDiameter / 2, b.origin.y + std::ceil((b.size.height - kSlotHeight) / 2),
                      std::max<CGFloat>(0, b.size.width - kKnobDiameter), kSlotHeight);
}

double KQSlider::valueAtPoint(NSPoint point) const
{
    const NSRect slot = slotRect();
    if (slot.size.width <= 0 || max_ <= min_)
        return min_;
    const double fraction = std::clamp((point.x - slot.origin.x) / slot.size.width, 0.0, 1.0);
    return min_ + fraction * (max_ - min_);
}

CGFloat KQSlider::knobCentreX() const
{
    const NSRect slot = slotRect();
    const double fraction = max_ > min_ ? std::clamp((doubleValue() - min_) / (max_ - min_), 0.0, 1.0) : 0.0;
    return slot.origin.x + fraction * slot.size.width;
}

void KQSlider::track(const NSEvent* event)
{
    setDoubleValue(valueAtPoint(convertPoint_fromView(event->locationInWindow(), nullptr)));
    setNeedsDisplay(true);
    sendAction_to(action(), target());
}

void KQSlider::mouseDown(const NSEvent* event)
{
    if (!isEnabled())
        return;
    const CFRef<KQSlider*> keep = CFRef<KQSlider*>::retain(this);
    tracking_ = true;
    if (delegate_)
        delegate_->slider_mouseDown(this, event);
    track(event);
}

void KQSlider::mouseDragged(const NSEvent* event)
{
    if (tracking_)
        track(event);
}

void KQSlider::mouseUp(const NSEvent* event)
{
    if (!tracking_)
        return;
    const CFRef<KQSlider*> keep = CFRef<KQSlider*>::retain(this);
    track(event);
    tracking_ = false;
    if (delegate_)
        delegate_->slider_mouseUp(this, event);
}

void KQSlider::drawRect(NSRect)
{
    const NSRect slot = slotRect();
    NSGraphicsContext::saveGraphicsState();
    // The rim, then the slot.
    white(0.301961)->setFill();
    KQRoundedRectPath(NSInsetRect(slot, -1, -1), std::ceil((2 + kSlotHeight) / 2))->fill();
    NSBezierPath* slotPath = KQRoundedRectPath(slot, std::ceil(kSlotHeight / 2));
    NSColor::blackColor()->setFill();
    slotPath->fill();
    // The fill from the slot's left end to the knob's centre.
    const CGFloat knob = knobCentreX();
    NSGraphicsContext::saveGraphicsState();
    slotPath->addClip();
    const auto fill = CFRef<NSGradient*>::adopt(new NSGradient(NSColor::colorWithDeviceRed_green_blue_alpha(0.141176, 0.643137, 1.0, 1.0),
                                                               NSColor::colorWithDeviceRed_green_blue_alpha(0.078431, 0.360784, 0.560784, 1.0)));
    fill->drawInRect_angle(NSMakeRect(slot.origin.x, slot.origin.y, knob - slot.origin.x, slot.size.height), 90);
    NSGraphicsContext::restoreGraphicsState();
    // The knob.
    const NSRect b = bounds();
    const NSRect knobRect = NSMakeRect(knob - kKnobDiameter / 2, b.origin.y + (b.size.height - kKnobDiameter) / 2,
                                       kKnobDiameter, kKnobDiameter);
    NSBezierPath* knobPath = KQRoundedRectPath(knobRect, kKnobDiameter / 2);
    NSGraphicsContext::saveGraphicsState();
    knobPath->addClip();
    const auto knobFill = CFRef<NSGradient*>::adopt(new NSGradient(white(isEnabled() ? 0.95 : 0.75), white(isEnabled() ? 0.8 : 0.65)));
    knobFill->drawInRect_angle(knobRect, 270);
    NSGraphicsContext::restoreGraphicsState();
    NSColor::colorWithDeviceRed_green_blue_alpha(0.28, 0.28, 0.28, 0.8)->setStroke();
    knobPath->stroke();
    NSGraphicsContext::restoreGraphicsState();
}
