// Inside the platform layer only: the drawings of SVG images. Qt's SVG renderer lives in a module of
// its own (libqmsvg, vector_drawing_svg.cpp) that the first SVG image opens, so that start-up loads
// neither it nor Qt's SVG library. Main thread.
#pragma once

#include <QByteArray>
#include <QRectF>
#include <QSize>

#include <memory>

class QPainter;

namespace platform {

class VectorDrawing {
public:
    virtual ~VectorDrawing() = default;
    // The drawing's own size in points.
    virtual QSize size() const = 0;
    // Draws the drawing scaled into the box.
    virtual void render(QPainter& painter, const QRectF& box) = 0;
};

// The drawing of SVG bytes; null when they are not an SVG image of a size, or the module is missing.
std::unique_ptr<VectorDrawing> readVectorDrawing(const QByteArray& bytes);

// The module's entry, by this name: the drawing (owned by the caller) or null.
using ReadVectorDrawingFunction = VectorDrawing* (*)(const QByteArray* bytes);

}  // namespace platform
