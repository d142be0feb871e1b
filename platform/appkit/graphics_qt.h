// Inside the platform layer only: a graphics context that draws through the painter of one paint.
#pragma once

#include "platform/appkit/graphics.h"

#include <functional>

class QFont;
class QPainter;
class QPainterPath;
class QPointF;
class QRectF;
class QString;
class QTransform;

namespace platform {

// How user space lies on the device: upright (y up, as in a new bitmap context), flipped (y down),
// or turned, skewed or mirrored across x (other; also a null context).
enum class ContextOrientation { upright, flipped, other };
ContextOrientation contextOrientation(CGContextRef context);

// For the duration of one paint (a widget's paint event, a view's drawRect): a graphics context
// that draws through the paint's painter, whose coordinates are the widget's (points, y down).
// User point (x, y) is painter point (x, height - y); for a flipped view, (x, y). The painter's
// clip and transformation when the scope begins stay in force below the context's own state.
// While the scope lives, its context is the current context; the one current before comes back
// when it ends, and so does the painter's state. Calls on the context after the scope has ended
// (by code that kept it) do nothing.
class PaintContext {
public:
    PaintContext(QPainter* painter, CGFloat height, bool flipped = false);
    ~PaintContext();
    PaintContext(const PaintContext&) = delete;
    PaintContext& operator=(const PaintContext&) = delete;

    NSGraphicsContext* context() const { return context_.get(); }
    CGContextRef CGContext() const { return context_ ? context_.get()->CGContext() : nullptr; }

private:
    QPainter* painter_;
    CFRef<NSGraphicsContext*> context_;
    CFRef<NSGraphicsContext*> previous_;
};

// Draws on the context through draw(painter, box): the painter is set up with the context's clip,
// in target coordinates (points, y down), and box is the rectangle (user space) mapped there, so
// that what draw puts into box comes out upright whatever the flip. The painter's state may be
// changed freely. Nothing for a null context or one whose paint has ended.
void drawInTargetRect(CGContextRef context, CGRect rect, const std::function<void(QPainter&, const QRectF&)>& draw);
// The context's user space in the target coordinates of drawInTargetRect; identity for null.
QTransform userToTargetTransform(CGContextRef context);
// Adds one line of text to glyphs, its baseline starting at origin, as QPainterPath::addText does;
// each thread keeps the outlines of the last 4,096 lines it added (by font and text) and reuses
// them, so that a line drawn again (a button's name at every repaint) loads no glyph again.
void addTextLine(QPainterPath& glyphs, QPointF origin, const QFont& font, const QString& text);

}  // namespace platform
