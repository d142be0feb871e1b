// QuickDraw over canvases: every call paints at once, aliased, in the port's local coordinates,
// through the canvas's shared painter (set up again only when the port's origin or clip changed or
// another user drew meanwhile).
#include "platform/toolbox/quickdraw_qt.h"
#include "platform/toolbox/quickdraw_modes.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

const QRegion kWideOpen(-32768, -32768, 65535, 65535);

GrafPtr gCurrentPort = nullptr;

// The outline of the region being recorded and the port it is recorded in.
struct Recording {
    GrafPtr port;
    QPainterPath outline;
};
std::optional<Recording> gRecording;

bool recordingIn(GrafPtr port) { return gRecording && gRecording->port == port; }

QRect portRect(GrafPtr port)
{
    return {QPoint(port->origin.h, port->origin.v), port->canvas->size()};
}

// Runs draw with the painter in the port's local coordinates, clipped to the port rectangle and
// to the limit (a region in local coordinates, under the state serial), and records the changed
// area, which lies within bounds (local coordinates).
template <typename Draw>
void paint(GrafPtr port, const QRegion& limit, std::uint64_t serial, const QRect& bounds, Draw draw)
{
    if (!port)
        return;
    const QRect frame = portRect(port);
    QPainter* painter = port->canvas->painter(serial, [&](QPainter& p) {
        p.translate(-port->origin.h, -port->origin.v);
        p.setClipRegion(limit & QRegion(frame));
    });
    if (!painter)
        return;
    const bool blended = port->penMode == blend;
    if (blended)
        painter->setOpacity(port->opColor.red / 65535.0);
    draw(*painter);
    if (blended)
        painter->setOpacity(1.0);
    port->canvas->changed((bounds & limit.boundingRect() & frame).translated(-port->origin.h, -port->origin.v));
}

template <typename Draw>
void paint(GrafPtr port, const QRect& bounds, Draw draw)
{
    if (port)
        paint(port, port->clip, port->stateSerial, bounds, draw);
}

// The pixels that a pen of the port's size covers along the line, both ends included.
QRegion penTrail(GrafPtr port, QPoint from, QPoint to)
{
    const int w = port->penWidth;
    const int h = port->penHeight;
    QRegion trail;
    if (w <= 0 || h <= 0)
        return trail;
    if (from.x() == to.x() || from.y() == to.y()) {
        const QRect span = QRect(from, to).normalized();
        return QRegion(span.x(), span.y(), span.width() - 1 + w, span.height() - 1 + h);
    }
    const int dx = std::abs(to.x() - from.x());
    const int dy = -std::abs(to.y() - from.y());
    const int sx = from.x() < to.x() ? 1 : -1;
    const int sy = from.y() < to.y() ? 1 : -1;
    int error = dx + dy;
    QPoint p = from;
    for (;;) {
        trail += QRect(p.x(), p.y(), w, h);
        if (p == to)
            break;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.rx() += sx;
        }
        if (twice <= dx) {
            error += dx;
            p.ry() += sy;
        }
    }
    return trail;
}

void fill(GrafPtr port, const QRegion& area, const RGBColor& color)
{
    const QColor qcolor = platform::qd::toQColor(color);
    paint(port, area.boundingRect(), [&](QPainter& painter) {
        for (const QRect& r : area)
            painter.fillRect(r, qcolor);
    });
}

QRegion frameOf(GrafPtr port, const QRect& r)
{
    const QRect inner = r.adjusted(port->penWidth, port->penHeight, -port->penWidth, -port->penHeight);
    return QRegion(r) - QRegion(inner.isValid() ? inner : QRect());
}

void addToOutline(const QPainterPath& shape)
{
    gRecording->outline.addPath(shape);
}

}  // namespace

OpaqueGrafPtr::OpaqueGrafPtr(QSize size, const QColor& fill, qreal devicePixelRatio) : clip(kWideOpen)
{
    adopt(platform::Canvas::create(size, devicePixelRatio, fill));
}

OpaqueGrafPtr::~OpaqueGrafPtr()
{
    if (gCurrentPort == this)
        gCurrentPort = nullptr;
    if (recordingIn(this))
        gRecording.reset();
    canvas->report = nullptr;
}

void OpaqueGrafPtr::resize(QSize size, const QColor& fill, qreal devicePixelRatio)
{
    adopt(canvas->resized(size, devicePixelRatio, fill));
}

void OpaqueGrafPtr::adopt(std::shared_ptr<platform::Canvas> replacement)
{
    if (canvas)
        canvas->report = nullptr;
    canvas = std::move(replacement);
    canvas->report = [this](const QRect& area) {
        if (changed)
            changed(area);
    };
    stateChanged();
}

namespace platform::qd {

QColor toQColor(const RGBColor& color)
{
    return QColor::fromRgba64(color.red, color.green, color.blue);
}

QRect toQRect(const Rect& r)
{
    if (r.right <= r.left || r.bottom <= r.top)
        return {};
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void paintInPort(GrafPtr port, const QRect& bounds, const std::function<void(QPainter&)>& draw)
{
    paint(port, bounds, draw);
}

Rect fromQRect(const QRect& r)
{
    if (r.isEmpty())
        return {0, 0, 0, 0};
    auto clamp = [](int value) { return static_cast<SInt16>(std::clamp(value, -32768, 32767)); };
    return {clamp(r.top()), clamp(r.left()), clamp(r.top() + r.height()), clamp(r.left() + r.width())};
}

}  // namespace platform::qd

using platform::qd::toQRect;

void GetPort(GrafPtr* port)
{
    if (port)
        *port = gCurrentPort;
}

void SetPort(GrafPtr port)
{
    gCurrentPort = port;
}

Rect* GetPortBounds(CGrafPtr port, Rect* bounds)
{
    if (bounds)
        *bounds = port ? platform::qd::fromQRect(portRect(port)) : Rect{0, 0, 0, 0};
    return bounds;
}

void SetOrigin(SInt16 h, SInt16 v)
{
    if (!gCurrentPort)
        return;
    gCurrentPort->origin = {v, h};
    gCurrentPort->stateChanged();
}

namespace {

// Global position of the current port's local (0, 0).
QPoint localOriginInGlobal(GrafPtr port)
{
    const QPoint topLeft = port->globalTopLeft ? port->globalTopLeft() : QPoint();
    return topLeft - QPoint(port->origin.h, port->origin.v);
}

}  // namespace

void GlobalToLocal(Point* p)
{
    if (!p || !gCurrentPort)
        return;
    const QPoint offset = localOriginInGlobal(gCurrentPort);
    p->h = static_cast<SInt16>(p->h - offset.x());
    p->v = static_cast<SInt16>(p->v - offset.y());
}

void LocalToGlobal(Point* p)
{
    if (!p || !gCurrentPort)
        return;
    const QPoint offset = localOriginInGlobal(gCurrentPort);
    p->h = static_cast<SInt16>(p->h + offset.x());
    p->v = static_cast<SInt16>(p->v + offset.y());
}

void MoveTo(SInt16 h, SInt16 v)
{
    if (gCurrentPort)
        gCurrentPort->pen = {v, h};
}

void Move(SInt16 dh, SInt16 dv)
{
    if (gCurrentPort)
        MoveTo(static_cast<SInt16>(gCurrentPort->pen.h + dh), static_cast<SInt16>(gCurrentPort->pen.v + dv));
}

void LineTo(SInt16 h, SInt16 v)
{
    GrafPtr port = gCurrentPort;
    if (!port)
        return;
    const QPoint from(port->pen.h, port->pen.v);
    const QPoint to(h, v);
    port->pen = {v, h};
    if (recordingIn(port)) {
        QPainterPath& outline = gRecording->outline;
        if (outline.elementCount() == 0 || outline.currentPosition() != QPointF(from))
            outline.moveTo(from);
        outline.lineTo(to);
        return;
    }
    fill(port, penTrail(port, from, to), port->foreColor);
}

void Line(SInt16 dh, SInt16 dv)
{
    if (gCurrentPort)
        LineTo(static_cast<SInt16>(gCurrentPort->pen.h + dh), static_cast<SInt16>(gCurrentPort->pen.v + dv));
}

void GetPen(Point* p)
{
    if (p)
        *p = gCurrentPort ? gCurrentPort->pen : Point{0, 0};
}

void PenSize(SInt16 width, SInt16 height)
{
    if (!gCurrentPort)
        return;
    gCurrentPort->penWidth = width;
    gCurrentPort->penHeight = height;
}

void PenNormal()
{
    PenSize(1, 1);
    PenMode(patCopy);
}

void PenMode(SInt16 mode)
{
    if (gCurrentPort)
        gCurrentPort->penMode = mode;
}

void OpColor(const RGBColor* color)
{
    if (gCurrentPort && color)
        gCurrentPort->opColor = *color;
}

SInt16 GetPortPenMode(CGrafPtr port)
{
    return port ? port->penMode : patCopy;
}

void RGBForeColor(const RGBColor* color)
{
    if (gCurrentPort && color)
        gCurrentPort->foreColor = *color;
}

void RGBBackColor(const RGBColor* color)
{
    if (gCurrentPort && color)
        gCurrentPort->backColor = *color;
}

void GetForeColor(RGBColor* color)
{
    if (color)
        *color = gCurrentPort ? gCurrentPort->foreColor : RGBColor{0, 0, 0};
}

void GetBackColor(RGBColor* color)
{
    if (color)
        *color = gCurrentPort ? gCurrentPort->backColor : RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
}

void PaintRect(const Rect* r)
{
    if (gCurrentPort && r)
        fill(gCurrentPort, QRegion(toQRect(*r)), gCurrentPort->foreColor);
}

void EraseRect(const Rect* r)
{
    if (gCurrentPort && r)
        fill(gCurrentPort, QRegion(toQRect(*r)), gCurrentPort->backColor);
}

void FrameRect(const Rect* r)
{
    if (!gCurrentPort || !r)
        return;
    const QRect area = toQRect(*r);
    if (recordingIn(gCurrentPort)) {
        QPainterPath shape;
        shape.addRect(area);
        addToOutline(shape);
        return;
    }
    fill(gCurrentPort, frameOf(gCurrentPort, area), gCurrentPort->foreColor);
}

void PaintOval(const Rect* r)
{
    if (!gCurrentPort || !r)
        return;
    const QColor color = platform::qd::toQColor(gCurrentPort->foreColor);
    const QRect area = toQRect(*r);
    paint(gCurrentPort, area, [&](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QRectF(area));
    });
}

void FrameOval(const Rect* r)
{
    if (!gCurrentPort || !r)
        return;
    const QRectF outer(toQRect(*r));
    if (recordingIn(gCurrentPort)) {
        QPainterPath shape;
        shape.addEllipse(outer);
        addToOutline(shape);
        return;
    }
    QPainterPath ring;
    ring.addEllipse(outer);
    const QRectF inner = outer.adjusted(gCurrentPort->penWidth, gCurrentPort->penHeight, -gCurrentPort->penWidth,
                                        -gCurrentPort->penHeight);
    if (inner.isValid())
        ring.addEllipse(inner);
    const QColor color = platform::qd::toQColor(gCurrentPort->foreColor);
    paint(gCurrentPort, outer.toAlignedRect(), [&](QPainter& painter) { painter.fillPath(ring, color); });
}

void ClipRect(const Rect* r)
{
    if (!gCurrentPort || !r)
        return;
    gCurrentPort->clip = QRegion(toQRect(*r));
    gCurrentPort->stateChanged();
}

void GetClip(RgnHandle region)
{
    if (region)
        region->region = gCurrentPort ? gCurrentPort->clip : QRegion();
}

void SetClip(RgnHandle region)
{
    if (!gCurrentPort || !region)
        return;
    gCurrentPort->clip = region->region;
    gCurrentPort->stateChanged();
}

RgnHandle NewRgn()
{
    return new OpaqueRgnHandle;
}

void DisposeRgn(RgnHandle region)
{
    delete region;
}

void OpenRgn()
{
    if (gCurrentPort)
        gRecording = Recording{gCurrentPort, {}};
}

void CloseRgn(RgnHandle region)
{
    if (!gRecording)
        return;
    QPainterPath outline = std::move(gRecording->outline);
    gRecording.reset();
    if (!region)
        return;
    outline.setFillRule(Qt::OddEvenFill);
    region->region = QRegion(outline.toFillPolygon().toPolygon(), Qt::OddEvenFill);
}

void RectRgn(RgnHandle region, const Rect* r)
{
    if (region && r)
        region->region = QRegion(toQRect(*r));
}

void SetRectRgn(RgnHandle region, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom)
{
    const Rect r{top, left, bottom, right};
    RectRgn(region, &r);
}

void CopyRgn(RgnHandle source, RgnHandle destination)
{
    if (source && destination)
        destination->region = source->region;
}

void SectRgn(RgnHandle a, RgnHandle b, RgnHandle destination)
{
    if (a && b && destination)
        destination->region = a->region & b->region;
}

void UnionRgn(RgnHandle a, RgnHandle b, RgnHandle destination)
{
    if (a && b && destination)
        destination->region = a->region | b->region;
}

void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle destination)
{
    if (a && b && destination)
        destination->region = a->region - b->region;
}

void OffsetRgn(RgnHandle region, SInt16 dh, SInt16 dv)
{
    if (region)
        region->region.translate(dh, dv);
}

Boolean EmptyRgn(RgnHandle region)
{
    return !region || region->region.isEmpty();
}

Boolean PtInRgn(Point p, RgnHandle region)
{
    return region && region->region.contains(QPoint(p.h, p.v));
}

Rect* GetRegionBounds(RgnHandle region, Rect* bounds)
{
    if (bounds)
        *bounds = platform::qd::fromQRect(region ? region->region.boundingRect() : QRect());
    return bounds;
}

void PaintRgn(RgnHandle region)
{
    if (gCurrentPort && region)
        fill(gCurrentPort, region->region, gCurrentPort->foreColor);
}

void GetCPixel(SInt16 h, SInt16 v, RGBColor* color)
{
    if (!color)
        return;
    *color = {0, 0, 0};
    if (!gCurrentPort)
        return;
    const QImage& image = gCurrentPort->canvas->image();
    const QPoint pixel = QPointF(QPoint(h - gCurrentPort->origin.h, v - gCurrentPort->origin.v) * image.devicePixelRatio()).toPoint();
    if (!image.valid(pixel))
        return;
    const QRgba64 value = image.pixelColor(pixel).rgba64();
    *color = {value.red(), value.green(), value.blue()};
}

const BitMap* GetPortBitMapForCopyBits(CGrafPtr port)
{
    return port ? &port->bits : nullptr;
}

void CopyBits(const BitMap* source, const BitMap* destination, const Rect* srcRect, const Rect* dstRect, SInt16,
              RgnHandle mask)
{
    if (!source || !destination || !srcRect || !dstRect)
        return;
    GrafPtr from = source->port;
    GrafPtr to = destination->port;
    const QRect sourceArea = toQRect(*srcRect).translated(-from->origin.h, -from->origin.v);
    const QRect target = toQRect(*dstRect);
    if (sourceArea.isEmpty() || target.isEmpty())
        return;
    // A copy of the source pixels, so that a copy within one image reads what was there before.
    const QImage& sourceImage = from->canvas->image();
    const qreal ratio = sourceImage.devicePixelRatio();
    const QImage pixels = sourceImage.copy(QRect(sourceArea.topLeft() * ratio, sourceArea.size() * ratio));
    QRegion limit = to == gCurrentPort ? to->clip : kWideOpen;
    if (mask)
        limit &= mask->region;
    paint(to, limit, platform::Canvas::newStateSerial(), target, [&](QPainter& painter) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QRectF(target), pixels);
    });
    to->canvas->forgetState();
}
