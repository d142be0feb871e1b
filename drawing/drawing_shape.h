// A shape as a drawing over video keeps it: a property-list dictionary with "shape" (a rectangle
// or an ellipse, by the shape kinds of sketchwork/shaped_object.h), "frame" (x, y, width, height in
// drawing points, origin at the top left), "fillColor" and "strokeColor" (red, green, blue, alpha
// from 0 to 1; absent: not filled, not stroked), "strokeWidth" (points, 1 when absent) and the span
// in which it shows, "startTime" and "duration" (seconds; absent: always). Main thread only.
#pragma once

#include "drawing/sketchwork/shaped_object.h"
#include "platform/appkit/graphics.h"

#include <array>
#include <optional>

struct KQDrawingShape {
    using RGBA = std::array<CGFloat, 4>;
    struct Span {
        double startTime = 0;
        double duration = 0;
    };

    SInt32 shape = ZBShapeRectangle;
    CGRect frame{};
    std::optional<RGBA> fillColor;
    std::optional<RGBA> strokeColor;
    CGFloat strokeWidth = 1;
    std::optional<Span> span;

    // The object a drawing's value holds; none for a value of another form or an unknown shape.
    static std::optional<KQDrawingShape> fromValue(CFTypeRef value);
    // A new dictionary of the object (the caller releases it).
    CFDictionaryRef copyValue() const;
    // Shown at the time when its span holds the time or ends exactly at it.
    bool isShownAt(double seconds) const;
    // Draws it into a context whose user space is the drawing's (origin at the top left).
    void draw(CGContextRef context) const;
};
