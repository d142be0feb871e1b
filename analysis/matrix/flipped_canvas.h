// Drawing in top-down coordinates (y growing downwards) on a Core Graphics context whose user
// space grows upwards and is `height` high: the window port of the live code matrix and the pages
// that matrices print on.
#pragma once

#include "platform/appkit/graphics.h"
#include "platform/toolbox/quickdraw.h"

struct FlippedCanvas {
    CGContextRef context;
    CGFloat height;

    void fill(double left, double top, double right, double bottom, const RGBColor& c, double alpha = 1) const
    {
        CGContextSetRGBFillColor(context, c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0, alpha);
        CGContextFillRect(context, CGRectMake(left, height - bottom, right - left, bottom - top));
    }
    void stroke(double left, double top, double right, double bottom, const RGBColor& c, double alpha,
                double width) const
    {
        CGContextSetRGBStrokeColor(context, c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0, alpha);
        CGContextSetLineWidth(context, width);
        CGContextStrokeRect(context, CGRectMake(left + 0.5, height - bottom + 0.5, right - left - 1, bottom - top - 1));
    }
    void line(double x1, double y1, double x2, double y2, const RGBColor& c, double width = 1) const
    {
        CGContextSetRGBStrokeColor(context, c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0, 1);
        CGContextSetLineWidth(context, width);
        CGContextMoveToPoint(context, x1 + 0.5, height - y1 - 0.5);
        CGContextAddLineToPoint(context, x2 + 0.5, height - y2 - 0.5);
        CGContextStrokePath(context);
    }
    double text(CFStringRef s, double x, double baseline, const RGBColor& c, CGFloat size, bool bold = false) const
    {
        CGContextSetRGBFillColor(context, c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0, 1);
        return CGContextShowTextAtPoint(context, s, CGTextStyle{size, false, bold}, CGPointMake(x, height - baseline));
    }
    void upward(CFStringRef s, double x, double bottom, const RGBColor& c, CGFloat size) const
    {
        CGContextSetRGBFillColor(context, c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0, 1);
        CGContextShowTextUpwardAtPoint(context, s, CGTextStyle{size}, CGPointMake(x, height - bottom));
    }
};
