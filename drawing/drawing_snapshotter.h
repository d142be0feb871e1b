// Pictures of a drawing made without any window: a snapshotter keeps a private copy of the drawing
// and renders it, with or without its background (an opaque white base under the background fill)
// and its objects, at any time of the drawing, at the drawing's size in pixels. It paints into two
// bitmaps in turn, so that a picture may be encoded while the next one is painted. Main thread only.
#pragma once

#include "drawing/kq_drawing.h"
#include "drawing/sketchwork/visual/visual_drawing.h"
#include "platform/appkit/graphics.h"

#include <array>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

class KQDrawingSnapshotter {
public:
    // A snapshotter of a copy of the drawing; null (with an assertion report) for a null drawing.
    static std::unique_ptr<KQDrawingSnapshotter> initWithDrawing_includeBackground_includeForeground(
        const KQDrawing* drawing, bool includeBackground, bool includeForeground);
    ~KQDrawingSnapshotter();
    KQDrawingSnapshotter(const KQDrawingSnapshotter&) = delete;
    KQDrawingSnapshotter& operator=(const KQDrawingSnapshotter&) = delete;

    // A new picture of the drawing at the time (the caller releases it), the time taken within 0 and
    // the drawing's duration; null for a drawing without size.
    CGImageRef createImageAtTime(double seconds) const;

    // One object of the drawing pictured on its own, as it shows when it shows: its picture, the
    // rectangle of the drawing the picture covers (pixels from the top left), and the spans of the
    // drawing's time in which it shows (start, end; both ends included).
    struct ObjectPicture {
        CFRef<CGImageRef> image;
        CGRect placed{};
        std::vector<std::pair<double, double>> spans;
    };
    // The drawing's objects so pictured, lowest first, as the drawing's picture lays them one over
    // another; the background (when included) first, showing all the time. Empty without objects
    // or size.
    std::vector<ObjectPicture> objectPictures() const;

private:
    KQDrawingSnapshotter(const KQDrawing* drawing, bool includeBackground, bool includeForeground);
    void drawBackground(CGContextRef context, CGFloat width, CGFloat height) const;
    // The spans of the copy's time in which the object shows (start, end).
    std::vector<std::pair<double, double>> spansOf(const ZBFramedObject* object) const;
    CGContextRef nextFrame(std::size_t width, std::size_t height) const;

    CFRef<KQDrawing*> drawing_;
    bool includeBackground_;
    bool includeForeground_;
    // Shows the copy's objects; none without foreground.
    CFRef<ZBVisualDrawing*> visualDrawing_;
    mutable std::array<CGContextRef, 2> frames_{};
    mutable std::size_t nextFrame_ = 0;
};
