#include "floating_control_views.h"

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

KQSlider::KQSlider(NSRect frame) : NSControl(frame), cell_(CFRef<ZBSliderCell*>::adopt(new ZBSliderCell)) {}

void KQSlider::setCell(ZBSliderCell* cell)
{
    if (!cell)
        return;
    cell_ = CFRef<ZBSliderCell*>::retain(cell);
    setNeedsDisplay(true);
}

std::pair<CGFloat, CGFloat> KQSlider::travel() const
{
    const CGFloat knob = cell_->knobSize().width;
    return {knob / 2, std::max<CGFloat>(0, bounds().size.width - knob)};
}

double KQSlider::valueAtPoint(NSPoint point) const
{
    const auto [left, length] = travel();
    if (length <= 0 || max_ <= min_)
        return min_;
    const double fraction = std::clamp((point.x - left) / length, 0.0, 1.0);
    return min_ + fraction * (max_ - min_);
}

CGFloat KQSlider::knobCentreX() const
{
    const auto [left, length] = travel();
    const double fraction = max_ > min_ ? std::clamp((doubleValue() - min_) / (max_ - min_), 0.0, 1.0) : 0.0;
    return left + fraction * length;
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
    const NSRect bar = bounds();
    const CGFloat knob = cell_->knobSize().width;
    const NSRect knobArea = NSMakeRect(knobCentreX() - knob / 2, bar.origin.y, knob, bar.size.height);
    cell_->setBounds(bar);
    if (cell_->showSlideIndicator())
        cell_->moveSlideIndicatorToKnob(knobArea);
    cell_->drawBarInside(bar);
    cell_->drawKnob(knobArea);
}
