#include "ui/rounded_paths.h"

#include <algorithm>

void XBAddRoundedRectPath(CGContextRef context, NSRect r, CGFloat rx, CGFloat ry)
{
    constexpr CGFloat k = 0.5523;   // control distance of a quarter ellipse, as a fraction of its radius
    rx = std::max<CGFloat>(0, std::min(rx, r.size.width / 2));
    ry = std::max<CGFloat>(0, std::min(ry, r.size.height / 2));
    const CGFloat x0 = r.origin.x, x1 = r.origin.x + r.size.width;
    const CGFloat y0 = r.origin.y, y1 = r.origin.y + r.size.height;
    CGContextMoveToPoint(context, x0 + rx, y0);
    CGContextAddLineToPoint(context, x1 - rx, y0);
    CGContextAddCurveToPoint(context, x1 - rx + k * rx, y0, x1, y0 + ry - k * ry, x1, y0 + ry);
    CGContextAddLineToPoint(context, x1, y1 - ry);
    CGContextAddCurveToPoint(context, x1, y1 - ry + k * ry, x1 - rx + k * rx, y1, x1 - rx, y1);
    CGContextAddLineToPoint(context, x0 + rx, y1);
    CGContextAddCurveToPoint(context, x0 + rx - k * rx, y1, x0, y1 - ry + k * ry, x0, y1 - ry);
    CGContextAddLineToPoint(context, x0, y0 + ry);
    CGContextAddCurveToPoint(context, x0, y0 + ry - k * ry, x0 + rx - k * rx, y0, x0 + rx, y0);
    CGContextClosePath(context);
}
