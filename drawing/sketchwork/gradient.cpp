#include "drawing/sketchwork/gradient.h"

namespace {

constexpr CFTypeID kGradientTypeID = 0x5A424752;   // 'ZBGR'

}  // namespace

ZBGradient::ZBGradient(CGGradientRef gradient) : gradient_(gradient) {}

ZBGradient::~ZBGradient() { CGGradientRelease(gradient_); }

ZBGradient* ZBGradient::gradientWithStartColor_endColor(const ZBColor* start, const ZBColor* end)
{
    CGFloat components[8]{};
    start->getRed_green_blue_alpha(&components[0], &components[1], &components[2], &components[3]);
    end->getRed_green_blue_alpha(&components[4], &components[5], &components[6], &components[7]);
    const CGFloat locations[] = {0, 1};
    return new ZBGradient(CGGradientCreateWithColorComponents(components, locations, 2));
}

void ZBGradient::drawLinearWithStartPoint_endPoint_inContext(CGPoint start, CGPoint end, CGContextRef context) const
{
    if (gradient_)
        CGContextDrawLinearGradient(context, gradient_, start, end, drawingOptions_);
}

void ZBGradient::drawRadialWithStartCenter_startRadius_endCenter_endRadius_inContext(
    CGPoint startCenter, CGFloat startRadius, CGPoint endCenter, CGFloat endRadius, CGContextRef context) const
{
    if (gradient_)
        CGContextDrawRadialGradient(context, gradient_, startCenter, startRadius, endCenter, endRadius, drawingOptions_);
}

void ZBGradient::setDrawsBeforeStartLocation(bool draws) { setOption(kCGGradientDrawsBeforeStartLocation, draws); }

void ZBGradient::setDrawsAfterEndLocation(bool draws) { setOption(kCGGradientDrawsAfterEndLocation, draws); }

void ZBGradient::setOption(CGGradientDrawingOptions option, bool on)
{
    drawingOptions_ = on ? drawingOptions_ | option : drawingOptions_ & ~option;
}

CFTypeID ZBGradient::typeID() const { return kGradientTypeID; }
