// Device colours; setting one acts on the current graphics context.
#include "platform/appkit/color.h"

#include "platform/appkit/graphics.h"

#include <QColor>

#include <algorithm>

namespace {

constexpr CFTypeID kColorTypeID = 0x434F4C52;   // 'COLR'
constexpr CFTypeID kCGColorTypeID = 0x43474352;   // 'CGCR'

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

NSColor* NSColor::colorWithDeviceHue_saturation_brightness_alpha(CGFloat hue, CGFloat saturation, CGFloat brightness,
                                                                 CGFloat alpha)
{
    const auto unit = [](CGFloat value) { return static_cast<float>(std::clamp<CGFloat>(value, 0, 1)); };
    const QColor rgb = QColor::fromHsvF(unit(hue) == 1 ? 0 : unit(hue), unit(saturation), unit(brightness)).toRgb();
    return colorWithDeviceRed_green_blue_alpha(rgb.redF(), rgb.greenF(), rgb.blueF(), alpha);
}

NSColor* NSColor::colorWithDeviceWhite_alpha(CGFloat white, CGFloat alpha)
{
    return colorWithDeviceRed_green_blue_alpha(white, white, white, alpha);
}

void NSColor::getHue_saturation_brightness_alpha(CGFloat* hue, CGFloat* saturation, CGFloat* brightness,
                                                 CGFloat* alpha) const
{
    float h = 0;
    float s = 0;
    float v = 0;
    QColor::fromRgbF(static_cast<float>(red_), static_cast<float>(green_), static_cast<float>(blue_)).getHsvF(&h, &s, &v);
    if (hue)
        *hue = h < 0 ? 0 : h;
    if (saturation)
        *saturation = s;
    if (brightness)
        *brightness = v;
    if (alpha)
        *alpha = alpha_;
}

NSColor* NSColor::blendedColorWithFraction_ofColor(CGFloat fraction, const NSColor* other) const
{
    const CGFloat f = std::clamp<CGFloat>(fraction, 0, 1);
    const auto blend = [f](CGFloat from, CGFloat to) { return from + f * (to - from); };
    return colorWithDeviceRed_green_blue_alpha(blend(red_, other->red_), blend(green_, other->green_),
                                               blend(blue_, other->blue_), blend(alpha_, other->alpha_));
}

NSColor* NSColor::blackColor() { return colorWithDeviceRed_green_blue_alpha(0, 0, 0, 1); }

NSColor* NSColor::whiteColor() { return colorWithDeviceRed_green_blue_alpha(1, 1, 1, 1); }

NSColor* NSColor::selectedControlColor() { return colorWithDeviceRed_green_blue_alpha(0.71, 0.84, 1, 1); }

NSColor* NSColor::disabledControlTextColor() { return colorWithDeviceWhite_alpha(0.5, 1); }

NSColor* NSColor::windowBackgroundColor() { return colorWithDeviceWhite_alpha(0.93, 1); }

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

bool NSColor::isEqual(const NSObject* other) const
{
    auto* color = dynamic_cast<const NSColor*>(other);
    return color && color->red_ == red_ && color->green_ == green_ && color->blue_ == blue_ && color->alpha_ == alpha_;
}

CFTypeID NSColor::typeID() const
{
    return kColorTypeID;
}

CGColor::CGColor(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
    : components_{std::clamp<CGFloat>(red, 0, 1), std::clamp<CGFloat>(green, 0, 1), std::clamp<CGFloat>(blue, 0, 1),
                  std::clamp<CGFloat>(alpha, 0, 1)}
{
}

CFTypeID CGColor::typeID() const
{
    return kCGColorTypeID;
}

bool CGColor::isEqual(const NSObject* other) const
{
    auto* color = dynamic_cast<const CGColor*>(other);
    return color && std::equal(components_, components_ + 4, color->components_);
}

CGColorRef CGColorCreateGenericRGB(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
{
    return new CGColor(red, green, blue, alpha);
}

CGColorRef CGColorRetain(CGColorRef color)
{
    if (color)
        CFRetain(color);
    return color;
}

void CGColorRelease(CGColorRef color)
{
    if (color)
        CFRelease(color);
}

const CGFloat* CGColorGetComponents(CGColorRef color)
{
    return color ? color->components() : nullptr;
}

CGFloat CGColorGetAlpha(CGColorRef color)
{
    return color ? color->components()[3] : 0;
}

bool CGColorEqualToColor(CGColorRef a, CGColorRef b)
{
    return a == b || (a && a->isEqual(b));
}
