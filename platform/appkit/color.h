// Colours of the Cocoa drawing calls: device RGB with alpha, each component from 0 to 1.
// set() makes the colour the fill and the stroke colour of the current graphics context.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/cf/base.h"

class NSColor : public NSObject {
public:
    // Autoreleased; components outside 0 to 1 are taken to the nearest end.
    static NSColor* colorWithDeviceRed_green_blue_alpha(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
    // Named colours, opaque; autoreleased.
    static NSColor* blackColor();
    static NSColor* whiteColor();

    CGFloat redComponent() const { return red_; }
    CGFloat greenComponent() const { return green_; }
    CGFloat blueComponent() const { return blue_; }
    CGFloat alphaComponent() const { return alpha_; }

    // Nothing when there is no current graphics context.
    void set() const;
    void setFill() const;
    void setStroke() const;

    CFTypeID typeID() const override;

private:
    NSColor(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);

    CGFloat red_;
    CGFloat green_;
    CGFloat blue_;
    CGFloat alpha_;
};
