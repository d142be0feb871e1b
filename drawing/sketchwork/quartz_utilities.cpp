#include "drawing/sketchwork/quartz_utilities.h"

#include <cmath>

CGColorRef CGColorCreateFromComponents(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
{
    return CGColorCreateGenericRGB(red, green, blue, alpha);
}

CGColorRef CGColorGetBlackColor(void)
{
    static const CGColorRef black = CGColorCreateGenericRGB(0, 0, 0, 1);
    return black;
}

CGColorRef CGColorGetWhiteColor(void)
{
    static const CGColorRef white = CGColorCreateGenericRGB(1, 1, 1, 1);
    return white;
}

CGColorRef CGColorCreateGrayColor(CGFloat gray, CGFloat alpha) { return CGColorCreateGenericRGB(gray, gray, gray, alpha); }

CGFloat ZBEvenRoundedNumber(CGFloat x) { return 2 * std::round(x / 2); }

CGPoint ZBEvenRoundedPoint(CGPoint point) { return {std::round(point.x), std::round(point.y)}; }
