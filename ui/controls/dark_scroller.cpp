#include "ui/controls/dark_scroller.h"

#include "platform/appkit/event.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/views/window.h"
#include "ui/controls/current_context.h"
#include "ui/rounded_paths.h"

#include <algorithm>

namespace {

constexpr CGFloat kHeight = 16;
constexpr CGFloat kArrowWidth = 20;
constexpr CGFloat kMinKnobWidth = 26;

NSColor* grey(CGFloat g, CGFloat alpha = 1) { return NSColor::colorWithDeviceWhite_alpha(g, alpha); }

// A gradient of three greys: g0 at 0, g1 at the middle location, g2 at 1.
CFRef<NSGradient*> greys(CGFloat g0, CGFloat middle, CGFloat g1, CGFloat g2)
{
    return CFRef<NSGradient*>::adopt(new NSGradient({{grey(g0), 0}, {grey(g1), middle}, {grey(g2), 1}}));
}

// A capsule over the rectangle: straight from `inset` in from each end along both edges, each end
// a curve whose control points lie `reach` beyond the straight part.
void addCapsule(CGContextRef context, NSRect r, CGFloat inset, CGFloat reach)
{
    const CGFloat left = r.origin.x + inset, right = r.origin.x + r.size.width - inset;
    const CGFloat bottom = r.origin.y, top = r.origin.y + r.size.height;
    CGContextMoveToPoint(context, left, top);
    CGContextAddLineToPoint(context, right, top);
    CGContextAddCurveToPoint(context, right + reach, top, right + reach, bottom, right, bottom);
    CGContextAddLineToPoint(context, left, bottom);
    CGContextAddCurveToPoint(context, left - reach, bottom, left - reach, top, left, top);
    CGContextClosePath(context);
}

// The glossy fill of a knob: the capsule filled with the bubble gradient, the flare over its upper
// part, the capsule outlined within the grown rectangle.
void drawGlossyKnob(CGContextRef context, NSRect knob, CGFloat inset, CGFloat reach, NSGradient* bubble,
                    NSGradient* flare, CGFloat outline)
{
    const NSRect outer = NSInsetRect(knob, -0.5, -0.5);
    const NSRect inner = NSInsetRect(knob, 0.5, 0.5);
    CGContextSaveGState(context);
    CGContextBeginPath(context);
    addCapsule(context, inner, inset, reach);
    CGContextClip(context);
    bubble->drawInRect_angle(inner, 90);
    const NSRect flareRect = NSMakeRect(inner.origin.x, inner.origin.y - 9, inner.size.width, inner.size.height);
    CGContextBeginPath(context);
    XBAddRoundedRectPath(context, flareRect, 12, 6);
    CGContextClip(context);
    flare->drawInRect_angle(flareRect, 90);
    CGContextRestoreGState(context);
    CGContextSaveGState(context);
    CGContextClipToRect(context, outer);
    CGContextSetRGBStrokeColor(context, outline, outline, outline, 1);
    CGContextBeginPath(context);
    addCapsule(context, inner, inset, reach);
    CGContextStrokePath(context);
    CGContextRestoreGState(context);
}

bool inKeyWindow(const NSView* view)
{
    const NSWindow* window = view ? view->window() : nullptr;
    return window && window->isKeyWindow();
}

}  // namespace

NSScroller_black_WX::NSScroller_black_WX(NSRect frame)
    : NSScroller(NSMakeRect(frame.origin.x, frame.origin.y, frame.size.width, kHeight)),
      flare_gradient(greys(0.3, 0.5, 0.3, 0.1)),
      flare_gradient_selected(greys(0.5, 0.5, 0.5, 0.3)),
      flare_gradient_inactive(greys(0.15, 0.5, 0.15, 0.05)),
      bubble_gradient(greys(0, 0.7, 0, 0.15)),
      bubble_gradient_selected(greys(0.2, 0.7, 0.2, 0.35)),
      bubble_gradient_inactive(greys(0, 0.7, 0, 0.08))
{
}

NSRect NSScroller_black_WX::left_arrow_rect() const { return NSMakeRect(0, 0, kArrowWidth, kHeight); }

NSRect NSScroller_black_WX::right_arrow_rect() const
{
    return NSMakeRect(frame().size.width - kArrowWidth, 0, kArrowWidth, kHeight);
}

NSRect NSScroller_black_WX::scroller_rect() const
{
    return NSMakeRect(kArrowWidth, 0, frame().size.width - 2 * kArrowWidth, kHeight);
}

NSRect NSScroller_black_WX::update_knob_rect() const
{
    const NSRect slot = scroller_rect();
    const CGFloat width = std::max<CGFloat>(kMinKnobWidth, knobProportion() * slot.size.width);
    const CGFloat x = slot.origin.x + (slot.size.width - width) * doubleValue();
    return NSMakeRect(x, slot.origin.y, width, slot.size.height);
}

NSRect NSScroller_black_WX::rectForPart(NSInteger part) const
{
    switch (part) {
    case NSScrollerKnob: return update_knob_rect();
    case NSScrollerDecrementLine: return left_arrow_rect();
    case NSScrollerIncrementLine: return right_arrow_rect();
    case NSScrollerDecrementPage:
    case NSScrollerIncrementPage:
    case NSScrollerKnobSlot: return scroller_rect();
    default: return NSMakeRect(0, 0, 0, 0);
    }
}

NSScrollerPart NSScroller_black_WX::testPart(NSPoint windowPoint) const
{
    const NSPoint point = convertPoint_fromView(windowPoint, nullptr);
    if (NSPointInRect(point, left_arrow_rect()))
        return NSScrollerDecrementLine;
    if (NSPointInRect(point, right_arrow_rect()))
        return NSScrollerIncrementLine;
    const NSRect knob = update_knob_rect();
    if (NSPointInRect(point, knob))
        return NSScrollerKnob;
    if (!NSPointInRect(point, scroller_rect()))
        return NSScrollerNoPart;
    return knob.origin.x >= point.x ? NSScrollerDecrementPage : NSScrollerIncrementPage;
}

void NSScroller_black_WX::setNeedsDisplayInRect(NSRect) { NSView::setNeedsDisplayInRect(bounds()); }

bool NSScroller_black_WX::windowIsKey() const { return inKeyWindow(this); }

NSGradient* NSScroller_black_WX::bubble(bool highlight) const
{
    if (highlight)
        return bubble_gradient_selected.get();
    return windowIsKey() ? bubble_gradient.get() : bubble_gradient_inactive.get();
}

NSGradient* NSScroller_black_WX::flare(bool highlight) const
{
    if (highlight)
        return flare_gradient_selected.get();
    return windowIsKey() ? flare_gradient.get() : flare_gradient_inactive.get();
}

void NSScroller_black_WX::drawRect(NSRect)
{
    drawKnobSlotInRect_highlight(scroller_rect(), false);
    drawArrow_highlight(0, highlightedPart() == NSScrollerIncrementLine);
    drawArrow_highlight(1, highlightedPart() == NSScrollerDecrementLine);
    drawKnob();
}

void NSScroller_black_WX::drawKnobSlotInRect_highlight(NSRect slot, bool)
{
    CGContextRef context = currentCGContext();
    if (!context)
        return;
    const bool key = windowIsKey();
    const NSRect inset = NSMakeRect(slot.origin.x, slot.origin.y + 0.5, slot.size.width, slot.size.height - 1);
    const CGFloat fill = key ? 0.3 : 0.165;
    const CGFloat outline = key ? 0.7 : 0.5;
    CGContextSaveGState(context);
    CGContextSetRGBFillColor(context, fill, fill, fill, 0.9);
    CGContextFillRect(context, inset);
    CGContextSetRGBStrokeColor(context, outline, outline, outline, 1);
    CGContextStrokeRect(context, inset);
    CGContextRestoreGState(context);
}

void NSScroller_black_WX::drawArrow_highlight(NSInteger arrow, bool highlight)
{
    if (arrow != 0 && arrow != 1)
        return;
    CGContextRef context = currentCGContext();
    if (!context)
        return;
    const bool left = arrow == 1;
    const NSRect rect = left ? left_arrow_rect() : right_arrow_rect();
    CGContextSaveGState(context);
    draw_enclosure_for_arrow_pointing_left_highlight(rect, left, highlight);
    draw_arrow_pointing_left_highlight(rect, left, highlight);
    CGContextRestoreGState(context);
}

void NSScroller_black_WX::draw_enclosure_for_arrow_pointing_left_highlight(NSRect r, bool pointingLeft, bool highlight)
{
    CGContextRef context = currentCGContext();
    if (!context)
        return;
    const CGFloat x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    const CGFloat g = w - 0.5, hh = h - 1, y1 = y + 0.5, y2 = y1 + hh;
    const CGFloat v = x + 0.5;
    const CGFloat xo = pointingLeft ? v + 7.5 : x + g - 7.5;
    const CGFloat xi = pointingLeft ? v + g + 6.125 : x - 6.125;
    const CGFloat outward = pointingLeft ? -10 : 10;
    const CGFloat inward = pointingLeft ? -7.5 : 7.5;
    const auto addShape = [&] {
        CGContextBeginPath(context);
        CGContextMoveToPoint(context, xi, y2);
        CGContextAddLineToPoint(context, xo, y2);
        CGContextAddCurveToPoint(context, xo + outward, y2, xo + outward, y1, xo, y1);
        CGContextAddLineToPoint(context, xi, y1);
        CGContextAddCurveToPoint(context, xi + inward, y1, xi + inward, y2, xi, y2);
        CGContextClosePath(context);
    };
    const NSRect shapeBox = NSMakeRect(std::min(xi, xo) - 10, y1, std::abs(xi - xo) + 20, hh);
    CGContextSaveGState(context);
    addShape();
    CGContextClip(context);
    bubble(highlight)->drawInRect_angle(shapeBox, 90);
    const NSRect flareRect = NSMakeRect(pointingLeft ? v : x - 30, y1 - 9, g + 30, hh);
    CGContextBeginPath(context);
    XBAddRoundedRectPath(context, flareRect, 12, 6);
    CGContextClip(context);
    flare(highlight)->drawInRect_angle(flareRect, 90);
    CGContextRestoreGState(context);

    CGContextSaveGState(context);
    CGContextClipToRect(context, pointingLeft ? NSMakeRect(x, y, w + 6.625, h) : NSMakeRect(x - 6.625, y, w + 6.625, h));
    const CGFloat outline = windowIsKey() ? 0.7 : 0.5;
    CGContextSetRGBStrokeColor(context, outline, outline, outline, 1);
    addShape();
    CGContextStrokePath(context);
    CGContextRestoreGState(context);
}

void NSScroller_black_WX::draw_arrow_pointing_left_highlight(NSRect r, bool pointingLeft, bool highlight)
{
    CGContextRef context = currentCGContext();
    if (!context)
        return;
    const CGFloat shade = highlight ? 1 : windowIsKey() ? 0.7 : 0.5;
    const CGFloat yt = r.origin.y + r.size.height / 2 - 4.55;
    const CGFloat xb = pointingLeft ? r.origin.x + 15 : r.origin.x + r.size.width - 15;
    const CGFloat tip = pointingLeft ? xb - 6.3 : xb + 6.3;
    CGContextSetRGBFillColor(context, shade, shade, shade, 1);
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, xb, yt);
    CGContextAddLineToPoint(context, xb, yt + 9.1);
    CGContextAddLineToPoint(context, tip, yt + 4.55);
    CGContextClosePath(context);
    CGContextFillPath(context);
}

void NSScroller_black_WX::drawKnob()
{
    CGContextRef context = currentCGContext();
    if (!context)
        return;
    const bool key = windowIsKey();
    drawGlossyKnob(context, update_knob_rect(), 7.5, 10, key ? bubble_gradient.get() : bubble_gradient_inactive.get(),
                   key ? flare_gradient.get() : flare_gradient_inactive.get(), key ? 0.7 : 0.5);
}

QWidget* NSScroller_black_WX::makeWidget_(QWidget* parent) { return NSView::makeWidget_(parent); }

void NSScroller_black_WX::updateWidget_()
{
    NSScroller::updateWidget_();
    setNeedsDisplay(true);
}

void NSScroller_black_WX::mouseDown(const NSEvent* event)
{
    if (!isEnabled())
        return;
    const NSPoint windowPoint = event->locationInWindow();
    pressed_ = testPart(windowPoint);
    if (pressed_ == NSScrollerKnob) {
        grabOffset_ = convertPoint_fromView(windowPoint, nullptr).x - update_knob_rect().origin.x;
        setNeedsDisplay(true);
        return;
    }
    setNeedsDisplay(true);
    if (pressed_ != NSScrollerNoPart)
        performHit(pressed_);
}

void NSScroller_black_WX::dragKnobTo(NSPoint windowPoint)
{
    const NSRect slot = scroller_rect();
    const CGFloat travel = slot.size.width - update_knob_rect().size.width;
    if (travel <= 0)
        return;
    const CGFloat left = convertPoint_fromView(windowPoint, nullptr).x - grabOffset_;
    performHit(NSScrollerKnob, (left - slot.origin.x) / travel);
}

void NSScroller_black_WX::mouseDragged(const NSEvent* event)
{
    if (pressed_ == NSScrollerKnob)
        dragKnobTo(event->locationInWindow());
}

void NSScroller_black_WX::mouseUp(const NSEvent*)
{
    pressed_ = NSScrollerNoPart;
    setNeedsDisplay(true);
}

void NSSliderCell_black_WX::drawKnob(NSRect knobRect)
{
    CGContextRef context = currentCGContext();
    if (!context)
        return;
    const bool key = inKeyWindow(controlView());
    const auto bubble = key ? greys(0, 0.7, 0, 0.15) : greys(0, 0.7, 0, 0.08);
    const auto flare = key ? greys(0.3, 0.5, 0.3, 0.1) : greys(0.15, 0.5, 0.15, 0.05);
    const CGFloat cx = knobRect.origin.x + knobRect.size.width / 2;
    const CGFloat cy = knobRect.origin.y + knobRect.size.height / 2;
    CGContextSaveGState(context);
    drawGlossyKnob(context, NSMakeRect(cx - 7.7, cy - 7.7, 15.4, 15.4), 7.7, 10.266666, bubble.get(), flare.get(),
                   key ? 0.7 : 0.5);
    CGContextRestoreGState(context);
}
