#include "platform/toolbox/canvas_qt.h"

#include <QCoreApplication>

namespace platform {

namespace {

std::uint64_t gLastSerial = 0;

QSize devicePixels(QSize points, qreal ratio)
{
    return {qRound(points.width() * ratio), qRound(points.height() * ratio)};
}

}  // namespace

Canvas::Canvas(QSize points, qreal devicePixelRatio)
    : size_(points.expandedTo(QSize(0, 0))),
      image_(devicePixels(size_, devicePixelRatio), QImage::Format_ARGB32_Premultiplied)
{
    image_.setDevicePixelRatio(devicePixelRatio);
}

std::shared_ptr<Canvas> Canvas::create(QSize points, qreal devicePixelRatio, const QColor& fill)
{
    std::shared_ptr<Canvas> canvas(new Canvas(points, devicePixelRatio > 0 ? devicePixelRatio : 1));
    canvas->image_.fill(fill);
    return canvas;
}

std::shared_ptr<Canvas> Canvas::resized(QSize points, qreal devicePixelRatio, const QColor& fill)
{
    std::shared_ptr<Canvas> replacement = create(points, devicePixelRatio, fill);
    if (QPainter* painter = replacement->painter(newStateSerial(), [](QPainter&) {})) {
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        painter->drawImage(0, 0, image());
        replacement->end();
    }
    return replacement;
}

Canvas::~Canvas()
{
    end();
}

const QImage& Canvas::image()
{
    end();
    return image_;
}

std::uint64_t Canvas::newStateSerial()
{
    gLastSerial += 4;
    return gLastSerial;
}

bool Canvas::begin()
{
    if (painter_.isActive())
        return true;
    if (image_.isNull() || !painter_.begin(&image_))
        return false;
    serial_ = 0;
    return true;
}

void Canvas::end()
{
    if (painter_.isActive())
        painter_.end();
    serial_ = 0;
}

void Canvas::reset()
{
    if (!painter_.transform().isIdentity())   // each change costs the painter a new set-up
        painter_.resetTransform();
    painter_.setClipping(false);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform, false);
    painter_.setOpacity(1);
}

void Canvas::changed(const QRect& points)
{
    const QRect area = points & QRect(QPoint(0, 0), size_);
    if (area.isEmpty())
        return;
    dirty_ |= area;
    if (flushPosted_ || !QCoreApplication::instance())
        return;
    flushPosted_ = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [weak = weak_from_this()] {
            if (std::shared_ptr<Canvas> canvas = weak.lock())
                canvas->flush();
        },
        Qt::QueuedConnection);
}

void Canvas::flush()
{
    end();
    flushPosted_ = false;
    const QRect area = std::exchange(dirty_, QRect());
    if (!area.isEmpty() && report)
        report(area);
}

}  // namespace platform
