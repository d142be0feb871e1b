#include "drawing/sketchwork/color.h"

#include "drawing/sketchwork/library_archive.h"


const CFStringRef ZBColorRedCodingKey = CFSTR("ZBColorRedCodingKey");
const CFStringRef ZBColorGreenCodingKey = CFSTR("ZBColorGreenCodingKey");
const CFStringRef ZBColorBlueCodingKey = CFSTR("ZBColorBlueCodingKey");
const CFStringRef ZBColorAlphaCodingKey = CFSTR("ZBColorAlphaCodingKey");

namespace {

constexpr CFTypeID kColorTypeID = 0x5A42434C;   // 'ZBCL'

double finiteComponent(NSCoder* decoder, CFStringRef key)
{
    return sketchwork::narrowedToFloat(decoder->decodeDoubleForKey(key), true).value_or(0);
}

}  // namespace

const NSKeyedArchiveClass kZBColorArchiveClass{"ZBColor", sketchwork::decodeNew<ZBColor>};

ZBColor::ZBColor() : ZBColor(NSColor::whiteColor()) {}

ZBColor::ZBColor(NSColor* color) : color_(CFRef<NSColor*>::retain(color)) {}

ZBColor* ZBColor::colorWithRed_green_blue_alpha(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
{
    return new ZBColor(NSColor::colorWithDeviceRed_green_blue_alpha(red, green, blue, alpha));
}

ZBColor* ZBColor::blackColor() { return colorWithRed_green_blue_alpha(0, 0, 0, 1); }
ZBColor* ZBColor::darkGrayColor() { return colorWithRed_green_blue_alpha(0.333, 0.333, 0.333, 1); }
ZBColor* ZBColor::lightGrayColor() { return colorWithRed_green_blue_alpha(0.667, 0.667, 0.667, 1); }
ZBColor* ZBColor::whiteColor() { return colorWithRed_green_blue_alpha(1, 1, 1, 1); }
ZBColor* ZBColor::grayColor() { return colorWithRed_green_blue_alpha(0.5, 0.5, 0.5, 1); }
ZBColor* ZBColor::redColor() { return colorWithRed_green_blue_alpha(1, 0, 0, 1); }
ZBColor* ZBColor::greenColor() { return colorWithRed_green_blue_alpha(0, 1, 0, 1); }
ZBColor* ZBColor::blueColor() { return colorWithRed_green_blue_alpha(0, 0, 1, 1); }
ZBColor* ZBColor::cyanColor() { return colorWithRed_green_blue_alpha(0, 1, 1, 1); }
ZBColor* ZBColor::yellowColor() { return colorWithRed_green_blue_alpha(1, 1, 0, 1); }
ZBColor* ZBColor::magentaColor() { return colorWithRed_green_blue_alpha(1, 0, 1, 1); }
ZBColor* ZBColor::orangeColor() { return colorWithRed_green_blue_alpha(1, 0.5, 0, 1); }
ZBColor* ZBColor::purpleColor() { return colorWithRed_green_blue_alpha(0.5, 0, 0.5, 1); }
ZBColor* ZBColor::brownColor() { return colorWithRed_green_blue_alpha(0.6, 0.4, 0.2, 1); }
ZBColor* ZBColor::clearColor() { return colorWithRed_green_blue_alpha(0, 0, 0, 0); }

ZBColor* ZBColor::colorWithRGBAComponents(RGBAComponents c)
{
    return colorWithRed_green_blue_alpha(c.red, c.green, c.blue, c.alpha);
}

ZBColor* ZBColor::colorWithHue_saturation_brightness_alpha(CGFloat hue, CGFloat saturation, CGFloat brightness,
                                                           CGFloat alpha)
{
    return new ZBColor(NSColor::colorWithDeviceHue_saturation_brightness_alpha(hue, saturation, brightness, alpha));
}

ZBColor* ZBColor::colorWithWhite_alpha(CGFloat white, CGFloat alpha)
{
    return new ZBColor(NSColor::colorWithDeviceWhite_alpha(white, alpha));
}

ZBColor* ZBColor::colorWithAnotherColor(const ZBColor* color)
{
    RGBAComponents c{};
    color->getRed_green_blue_alpha(&c.red, &c.green, &c.blue, &c.alpha);
    return colorWithRGBAComponents(c);
}

ZBColor* ZBColor::colorWithCGColor(CGColorRef color)
{
    const CGFloat* c = CGColorGetComponents(color);
    return c ? colorWithRed_green_blue_alpha(c[0], c[1], c[2], CGColorGetAlpha(color)) : nullptr;
}

ZBColor* ZBColor::colorWithColorObject(NSColor* color) { return color ? new ZBColor(color) : nullptr; }

void ZBColor::getRed_green_blue_alpha(double* red, double* green, double* blue, double* alpha) const
{
    if (red)
        *red = color_->redComponent();
    if (green)
        *green = color_->greenComponent();
    if (blue)
        *blue = color_->blueComponent();
    if (alpha)
        *alpha = color_->alphaComponent();
}

void ZBColor::getHue_saturation_brightness_alpha(double* hue, double* saturation, double* brightness,
                                                 double* alpha) const
{
    color_->getHue_saturation_brightness_alpha(hue, saturation, brightness, alpha);
}

double ZBColor::hueEquivalentValue() const
{
    double hue = 0;
    getHue_saturation_brightness_alpha(&hue, nullptr, nullptr, nullptr);
    return hue;
}

double ZBColor::saturationEquivalentValue() const
{
    double saturation = 0;
    getHue_saturation_brightness_alpha(nullptr, &saturation, nullptr, nullptr);
    return saturation;
}

double ZBColor::brightnessEquivalentValue() const
{
    double brightness = 0;
    getHue_saturation_brightness_alpha(nullptr, nullptr, &brightness, nullptr);
    return brightness;
}

double ZBColor::alphaEquivalentValue() const { return color_->alphaComponent(); }

CGColorRef ZBColor::CGColor() const
{
    if (!cgColor_) {
        RGBAComponents c{};
        getRed_green_blue_alpha(&c.red, &c.green, &c.blue, &c.alpha);
        cgColor_ = CFRef<CGColorRef>::adopt(CGColorCreateGenericRGB(c.red, c.green, c.blue, c.alpha));
    }
    return cgColor_.get();
}

void ZBColor::set() const { color_->set(); }
void ZBColor::setFill() const { color_->setFill(); }
void ZBColor::setStroke() const { color_->setStroke(); }

void ZBColor::setFillInContext(CGContextRef context) const
{
    double r = 0, g = 0, b = 0, a = 0;
    getRed_green_blue_alpha(&r, &g, &b, &a);
    CGContextSetRGBFillColor(context, r, g, b, a);
}

void ZBColor::setStrokeInContext(CGContextRef context) const
{
    double r = 0, g = 0, b = 0, a = 0;
    getRed_green_blue_alpha(&r, &g, &b, &a);
    CGContextSetRGBStrokeColor(context, r, g, b, a);
}

ZBColor* ZBColor::blendedColorWithFraction_ofColor(CGFloat fraction, const ZBColor* color) const
{
    return new ZBColor(color_->blendedColorWithFraction_ofColor(fraction, color->colorObject()));
}

ZBColor* ZBColor::simpleGradientEndColor() const
{
    return new ZBColor(color_->blendedColorWithFraction_ofColor(ZBSimpleGradientBlendFraction, NSColor::blackColor()));
}

double ZBColor::colorValueWithColor(const ZBColor* color) const
{
    double hue = 0;
    double saturation = 0;
    double brightness = 0;
    color->getHue_saturation_brightness_alpha(&hue, &saturation, &brightness, nullptr);
    const double value = 100 * hue + 10 * saturation + brightness;
    return hue == 0 && saturation == 0 ? value + 1000 : value;
}

CFComparisonResult ZBColor::compareByComponents(const ZBColor* color) const
{
    const double a = colorValueWithColor(this);
    const double b = colorValueWithColor(color);
    return a == b ? kCFCompareEqualTo : b > a ? kCFCompareLessThan : kCFCompareGreaterThan;
}

CFComparisonResult ZBColor::compareComponent_withComponent(double a, double b)
{
    return a == b ? kCFCompareEqualTo : a > b ? kCFCompareLessThan : kCFCompareGreaterThan;
}

bool ZBColor::isEqualToColor(const ZBColor* color) const
{
    return color && (color->colorObject() == colorObject() || compareByComponents(color) == kCFCompareEqualTo);
}

const char* ZBColor::classNameForKeyedArchiver() const { return "ZBColor"; }

void ZBColor::encodeWithCoder(NSCoder* coder) const
{
    RGBAComponents c{};
    getRed_green_blue_alpha(&c.red, &c.green, &c.blue, &c.alpha);
    sketchwork::encodeFloat(coder, c.red, ZBColorRedCodingKey);
    sketchwork::encodeFloat(coder, c.green, ZBColorGreenCodingKey);
    sketchwork::encodeFloat(coder, c.blue, ZBColorBlueCodingKey);
    sketchwork::encodeFloat(coder, c.alpha, ZBColorAlphaCodingKey);
}

void ZBColor::initWithCoder(NSCoder* decoder)
{
    color_ = CFRef<NSColor*>::retain(NSColor::colorWithDeviceRed_green_blue_alpha(
        finiteComponent(decoder, ZBColorRedCodingKey), finiteComponent(decoder, ZBColorGreenCodingKey),
        finiteComponent(decoder, ZBColorBlueCodingKey), finiteComponent(decoder, ZBColorAlphaCodingKey)));
    cgColor_ = {};
}

NSString* ZBColor::copyDescription() const
{
    CFRef<CFStringRef> base = CFRef<CFStringRef>::adopt(NSObject::copyDescription());
    RGBAComponents c{};
    getRed_green_blue_alpha(&c.red, &c.green, &c.blue, &c.alpha);
    return const_cast<NSString*>(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@ red:%f green:%f blue:%f alpha:%f"),
                                                          base.get(), c.red, c.green, c.blue, c.alpha));
}

CFTypeID ZBColor::typeID() const { return kColorTypeID; }
