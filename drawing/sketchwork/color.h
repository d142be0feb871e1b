// The drawing library's colour value: an archivable RGBA colour over a platform colour, ordered by
// hue, saturation and brightness with greys after every colour. Creators hand the caller one
// reference. Archives hold the four components as 32-bit floats; reading takes a missing or
// non-finite component as 0. Main thread only.
#pragma once

#include "drawing/sketchwork/export.h"
#include "platform/appkit/color.h"
#include "platform/appkit/graphics.h"
#include "platform/cf/keyed_archive.h"

SKETCHWORK_EXPORT extern const CFStringRef ZBColorRedCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBColorGreenCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBColorBlueCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBColorAlphaCodingKey;
SKETCHWORK_EXPORT extern const NSKeyedArchiveClass kZBColorArchiveClass;

// How far simpleGradientEndColor blends toward black.
inline constexpr CGFloat ZBSimpleGradientBlendFraction = 0.3;

struct RGBAComponents {
    double red;
    double green;
    double blue;
    double alpha;
};

class SKETCHWORK_EXPORT ZBColor : public NSObject, public NSCoding {
public:
    // Opaque white.
    ZBColor();

    static ZBColor* blackColor();
    static ZBColor* darkGrayColor();
    static ZBColor* lightGrayColor();
    static ZBColor* whiteColor();
    static ZBColor* grayColor();
    static ZBColor* redColor();
    static ZBColor* greenColor();
    static ZBColor* blueColor();
    static ZBColor* cyanColor();
    static ZBColor* yellowColor();
    static ZBColor* magentaColor();
    static ZBColor* orangeColor();
    static ZBColor* purpleColor();
    static ZBColor* brownColor();
    static ZBColor* clearColor();
    static ZBColor* colorWithRed_green_blue_alpha(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
    static ZBColor* colorWithRGBAComponents(RGBAComponents components);
    static ZBColor* colorWithHue_saturation_brightness_alpha(CGFloat hue, CGFloat saturation, CGFloat brightness,
                                                             CGFloat alpha);
    static ZBColor* colorWithWhite_alpha(CGFloat white, CGFloat alpha);
    // The other colour's components as a new colour.
    static ZBColor* colorWithAnotherColor(const ZBColor* color);
    // The first three components of a colour as red, green and blue, and its alpha.
    static ZBColor* colorWithCGColor(CGColorRef color);
    // Wraps the platform colour (retained); null for null.
    static ZBColor* colorWithColorObject(NSColor* color);

    // Null places are skipped.
    void getRed_green_blue_alpha(double* red, double* green, double* blue, double* alpha) const;
    void getHue_saturation_brightness_alpha(double* hue, double* saturation, double* brightness, double* alpha) const;
    double alphaComponent() const { return color_->alphaComponent(); }
    double hueEquivalentValue() const;
    double saturationEquivalentValue() const;
    double brightnessEquivalentValue() const;
    double alphaEquivalentValue() const;
    // Not owned by the caller: kept for the life of the value.
    NSColor* colorObject() const { return color_.get(); }
    CGColorRef CGColor() const;

    // Make the colour the current context's fill and stroke colour, or one of them.
    void set() const;
    void setFill() const;
    void setStroke() const;
    // Make the colour the context's fill or stroke colour (generic RGB).
    void setFillInContext(CGContextRef context) const;
    void setStrokeInContext(CGContextRef context) const;

    // New colours.
    ZBColor* blendedColorWithFraction_ofColor(CGFloat fraction, const ZBColor* color) const;
    ZBColor* simpleGradientEndColor() const;

    // 100 × hue + 10 × saturation + brightness, plus 1000 for a grey.
    double colorValueWithColor(const ZBColor* color) const;
    // −1 when the other's value is greater, 0 when equal, 1 otherwise.
    CFComparisonResult compareByComponents(const ZBColor* color) const;
    static CFComparisonResult compareComponent_withComponent(double a, double b);
    // The same platform colour, or the same ordering value (alpha does not count).
    bool isEqualToColor(const ZBColor* color) const;

    const char* classNameForKeyedArchiver() const override;
    void encodeWithCoder(NSCoder* coder) const override;
    void initWithCoder(NSCoder* decoder);
    NSString* copyDescription() const override;
    CFTypeID typeID() const override;

private:
    explicit ZBColor(NSColor* color);
    CFRef<NSColor*> color_;
    mutable CFRef<CGColorRef> cgColor_;
};
