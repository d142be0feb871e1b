// Device colours; setting one acts on the current graphics context.
#include "platform/appkit/color.h"

#include "platform/appkit/graphics.h"

#include <algorithm>

namespace {

constexpr CFTypeID kColorTypeID = 0x434F4C52;   // 'COLR'

CGContextRef currentCG()
{
    NSGraphicsContext* context = NSGraphicsContext::currentContext();
    return context ? context->CGContext() : nullptr;
}

}  // namespace

NSColor::NSColor(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
    : red_(std::clamp<CGFloat>(red, 0, 1)),
      green_(std::clamp<CGFloat>(green, 0, 1)),
      blue_(std::clamp<CGFloat>(blue, 0, 1)),
      alpha_(std::clamp<CGFloat>(alpha, 0, 1))
{
}

NSColor* NSColor::colorWithDeviceRed_green_blue_alpha(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
{
    auto* color = new NSColor(red, green, blue, alpha);
    CFAutorelease(color);
    return color;
}

NSColor* NSColor::blackColor() { return colorWithDeviceRed_green_blue_alpha(0, 0, 0, 1); }

NSColor* NSColor::whiteColor() { return colorWithDeviceRed_green_blue_alpha(1, 1, 1, 1); }

void NSColor::set() const
{
    setFill();
    setStroke();
}

void NSColor::setFill() const
{
    CGContextSetRGBFillColor(currentCG(), red_, green_, blue_, alpha_);
}

void NSColor::setStroke() const
{
    CGContextSetRGBStrokeColor(currentCG(), red_, green_, blue_, alpha_);
}

CFTypeID NSColor::typeID() const
{
    return kColorTypeID;
}
