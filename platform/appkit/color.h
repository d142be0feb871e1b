// Colours of the Cocoa drawing calls: device RGB with alpha, each component from 0 to 1.
// set() makes the colour the fill and the stroke colour of the current graphics context.
// And the Core Graphics colours: immutable, reference counted, in the same device RGB.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/cf/base.h"

class NSColor : public NSObject {
public:
    // Autoreleased; components outside 0 to 1 are taken to the nearest end.
    static NSColor* colorWithDeviceRed_green_blue_alpha(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
    // Device HSB and grey colours, kept as their RGB components; autoreleased. Components outside 0
    // to 1 are taken to the nearest end.
    static NSColor* colorWithDeviceHue_saturation_brightness_alpha(CGFloat hue, CGFloat saturation, CGFloat brightness,
                                                                   CGFloat alpha);
    static NSColor* colorWithDeviceWhite_alpha(CGFloat white, CGFloat alpha);
    // Named colours, opaque; autoreleased.
    static NSColor* blackColor();
    static NSColor* whiteColor();
    // The background of selected controls: a light blue.
    static NSColor* selectedControlColor();
    // The text of disabled controls: a middle grey.
    static NSColor* disabledControlTextColor();
    // The standard background of windows: a light grey.
    static NSColor* windowBackgroundColor();

    CGFloat redComponent() const { return red_; }
    CGFloat greenComponent() const { return green_; }
    CGFloat blueComponent() const { return blue_; }
    CGFloat alphaComponent() const { return alpha_; }
    // The HSB reading, each 0 to 1 (hue 0 for greys); null places are skipped.
    void getHue_saturation_brightness_alpha(CGFloat* hue, CGFloat* saturation, CGFloat* brightness,
                                            CGFloat* alpha) const;
    // Each component moved the fraction (0 to 1) of the way toward the other colour's; autoreleased.
    NSColor* blendedColorWithFraction_ofColor(CGFloat fraction, const NSColor* other) const;

    // Nothing when there is no current graphics context.
    void set() const;
    void setFill() const;
    void setStroke() const;

    // The same components.
    bool isEqual(const NSObject* other) const override;
    CFTypeID typeID() const override;

private:
    NSColor(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);

    CGFloat red_;
    CGFloat green_;
    CGFloat blue_;
    CGFloat alpha_;
};

class CGColor : public NSObject {
public:
    CGColor(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
    const CGFloat* components() const { return components_; }
    CFTypeID typeID() const override;
    bool isEqual(const NSObject* other) const override;

private:
    CGFloat components_[4];
};
using CGColorRef = CGColor*;

// A new colour (the caller releases it); components outside 0 to 1 are taken to the nearest end.
CGColorRef CGColorCreateGenericRGB(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
// Both accept null.
CGColorRef CGColorRetain(CGColorRef color);
void CGColorRelease(CGColorRef color);
// Red, green, blue and alpha; null for null.
const CGFloat* CGColorGetComponents(CGColorRef color);
CGFloat CGColorGetAlpha(CGColorRef color);   // 0 for null
bool CGColorEqualToColor(CGColorRef a, CGColorRef b);
