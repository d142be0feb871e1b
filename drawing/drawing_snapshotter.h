// Pictures of a drawing made without any window: a snapshotter keeps a private copy of the drawing
// and renders it, with or without its background (an opaque white base under the background fill)
// and its objects, at any time of the drawing, at the drawing's size in pixels. Main thread only.
#pragma once

#include "drawing/kq_drawing.h"
#include "drawing/sketchwork/visual_drawing.h"
#include "platform/appkit/graphics.h"

#include <memory>

class KQDrawingSnapshotter {
public:
    // A snapshotter of a copy of the drawing; null (with an assertion report) for a null drawing.
    static std::unique_ptr<KQDrawingSnapshotter> initWithDrawing_includeBackground_includeForeground(
        const KQDrawing* drawing, bool includeBackground, bool includeForeground);

    // A new picture of the drawing at the time (the caller releases it), the time taken within 0 and
    // the drawing's duration; null for a drawing without size.
    CGImageRef createImageAtTime(double seconds) const;

private:
    KQDrawingSnapshotter(const KQDrawing* drawing, bool includeBackground, bool includeForeground);
    void drawBackground(CGContextRef context, CGFloat width, CGFloat height) const;

    CFRef<KQDrawing*> drawing_;
    bool includeBackground_;
    bool includeForeground_;
    // Shows the copy's objects; none without foreground.
    CFRef<ZBVisualDrawing*> visualDrawing_;
};
