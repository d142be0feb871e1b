// Drawing into a window's port through a Core Graphics context for one scope, in the window's
// local QuickDraw coordinates (y down, rectangles as top, left, bottom, right). Main thread only.
#pragma once

#include "platform/appkit/graphics.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"

class PortDrawing {
public:
    explicit PortDrawing(WindowRef window) : port_(GetWindowPort(window))
    {
        Rect bounds{};
        GetPortBounds(port_, &bounds);
        height_ = bounds.bottom - bounds.top;
        if (QDBeginCGContext(port_, &context_) != noErr)
            context_ = nullptr;
    }
    ~PortDrawing()
    {
        if (context_)
            std::ignore = QDEndCGContext(port_, &context_);
    }
    PortDrawing(const PortDrawing&) = delete;
    PortDrawing& operator=(const PortDrawing&) = delete;

    CGContextRef context() const { return context_; }
    CGFloat height() const { return height_; }
    CGRect cgRect(const Rect& r) const
    {
        return CGRectMake(r.left, height_ - r.bottom, r.right - r.left, r.bottom - r.top);
    }
    void paint(const Rect& r, const RGBColor& colour) const
    {
        setFill(colour);
        CGContextFillRect(context_, cgRect(r));
    }
    // The one-pixel outline just inside the rectangle.
    void frame(const Rect& r, const RGBColor& colour) const
    {
        if (r.right <= r.left || r.bottom <= r.top)
            return;
        paint({r.top, r.left, static_cast<SInt16>(r.top + 1), r.right}, colour);
        paint({static_cast<SInt16>(r.bottom - 1), r.left, r.bottom, r.right}, colour);
        paint({r.top, r.left, r.bottom, static_cast<SInt16>(r.left + 1)}, colour);
        paint({r.top, static_cast<SInt16>(r.right - 1), r.bottom, r.right}, colour);
    }
    // A line through the pixel centres from (h1, v1) to (h2, v2), both ends included.
    void line(SInt16 h1, SInt16 v1, SInt16 h2, SInt16 v2, const RGBColor& colour, CGFloat width = 1) const
    {
        setStroke(colour);
        CGContextSetLineWidth(context_, width);
        CGContextMoveToPoint(context_, h1 + 0.5, height_ - v1 - 0.5);
        CGContextAddLineToPoint(context_, h2 + 0.5, height_ - v2 - 0.5);
        CGContextStrokePath(context_);
        if (h1 == h2 && v1 == v2)
            paint({v1, h1, static_cast<SInt16>(v1 + 1), static_cast<SInt16>(h1 + 1)}, colour);
    }
    void clip(const Rect& r) const { CGContextClipToRect(context_, cgRect(r)); }
    // Draws the text with its baseline at (x, baseline); its advance.
    double text(CFStringRef text, double x, double baseline, const RGBColor& colour, CGFloat size, bool bold) const
    {
        setFill(colour);
        return CGContextShowTextAtPoint(context_, text, CGTextStyle{size, false, bold}, CGPointMake(x, height_ - baseline));
    }

private:
    void setFill(const RGBColor& c) const
    {
        CGContextSetRGBFillColor(context_, c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0, 1);
    }
    void setStroke(const RGBColor& c) const
    {
        CGContextSetRGBStrokeColor(context_, c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0, 1);
    }

    CGrafPtr port_;
    CGContextRef context_ = nullptr;
    CGFloat height_ = 0;
};
