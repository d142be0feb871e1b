// Inside the platform layer only: the pixel image of a port (a window's backing image), in device
// pixels, with at most one painter open on it, shared by the port and the graphics contexts that
// draw into it.
//
// - Sizes and coordinates are in points; the image holds size × devicePixelRatio pixels.
// - Drawing leaves the painter open. Each user (a port, a graphics context) tags the painter state
//   it needs (clip, transformation) with a serial from newStateSerial(); the painter is set up
//   again only when another serial was set up last, so one user drawing many times under one
//   state sets its clip once.
// - image() ends the painter, so that what it returns holds everything drawn so far.
// - Changed rectangles are gathered and told to the owner by flush(), which ends the painter;
//   the event loop flushes soon after the first change when nobody flushes sooner.
// Main thread only.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

class Canvas : public std::enable_shared_from_this<Canvas> {
public:
    // A canvas of the size in points at the ratio, filled with the colour.
    static std::shared_ptr<Canvas> create(QSize points, qreal devicePixelRatio, const QColor& fill);
    // A canvas of the same kind holding this one's pixels at its top left, the rest filled.
    std::shared_ptr<Canvas> resized(QSize points, qreal devicePixelRatio, const QColor& fill);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool isNull() const { return image_.isNull(); }
    QSize size() const { return size_; }
    qreal devicePixelRatio() const { return image_.devicePixelRatio(); }

    // Everything drawn so far; ends the painter.
    const QImage& image();

    // A new serial for a painter state, never given before; serials step by four, so that a user
    // may name variants of one state by the three numbers above it.
    static std::uint64_t newStateSerial();
    // The painter in points, begun when needed; setUp(painter) runs first unless the state of
    // that serial is the one set up last. Null for a null image.
    template <typename SetUp>
    QPainter* painter(std::uint64_t serial, SetUp setUp)
    {
        if (!begin())
            return nullptr;
        if (serial != serial_) {
            reset();
            setUp(painter_);
            serial_ = serial;
        }
        return &painter_;
    }
    // The painter's state was changed for one call: the next user sets its state again.
    void forgetState() { serial_ = 0; }

    // Records a changed rectangle (points), told at the next flush; one within what changed
    // already costs no more than a comparison.
    void changed(const QRect& points);
    void changed(const QRectF& points)
    {
        if (!dirty_.isEmpty() && points.left() >= dirty_.left() && points.top() >= dirty_.top() &&
            points.right() <= dirty_.left() + dirty_.width() && points.bottom() <= dirty_.top() + dirty_.height())
            return;
        changed(points.toAlignedRect());
    }
    // Ends the painter and tells the owner the rectangle changed since the last flush.
    void flush();
    // Told at flush; cleared when the owner lets go of the canvas.
    std::function<void(const QRect&)> report;

private:
    Canvas(QSize points, qreal devicePixelRatio);
    bool begin();
    void end();
    void reset();

    QSize size_;
    QImage image_;
    QPainter painter_;
    std::uint64_t serial_ = 0;
    QRect dirty_;
    bool flushPosted_ = false;
};

}  // namespace platform
