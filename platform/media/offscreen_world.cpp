#include "platform/media/offscreen_world.h"

#include "platform/appkit/graphics.h"
#include "platform/appkit/image_qt.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/media/ffmpeg_library.h"
#include "platform/media/video_frame_qt.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <memory>

struct OffscreenWorld {
    Rect bounds{};
    QImage pixels;   // ARGB32 premultiplied, bounds' size
};

struct ImageSequenceState {
    GWorldPtr world = nullptr;
    WindowRef window = nullptr;   // draw sequences
    SInt32 width = 0;             // grab sequences: the frames' size
    SInt32 height = 0;
    Rect to{};
    SwsContext* scaler = nullptr;
};

namespace {

QColor qColour(const RGBColor& colour)
{
    return QColor::fromRgba64(colour.red, colour.green, colour.blue);
}

QRect qRect(const Rect& rect, const Rect& origin)
{
    return QRect(rect.left - origin.left, rect.top - origin.top, rect.right - rect.left, rect.bottom - rect.top);
}

}  // namespace

OSErr NewGWorld(GWorldPtr* world, const Rect& bounds)
{
    *world = nullptr;
    if (bounds.right <= bounds.left || bounds.bottom <= bounds.top)
        return paramErr;
    auto made = std::make_unique<OffscreenWorld>();
    made->bounds = bounds;
    made->pixels = QImage(bounds.right - bounds.left, bounds.bottom - bounds.top, QImage::Format_ARGB32_Premultiplied);
    if (made->pixels.isNull())
        return memFullErr;
    made->pixels.fill(Qt::transparent);
    *world = made.release();
    return noErr;
}

void DisposeGWorld(GWorldPtr world)
{
    delete world;
}

Rect GWorldBounds(GWorldPtr world)
{
    return world ? world->bounds : Rect{0, 0, 0, 0};
}

long GWorldRowBytes(GWorldPtr world)
{
    return world ? static_cast<long>(world->pixels.bytesPerLine()) : 0;
}

void GWorldPaintRect(GWorldPtr world, const Rect& rect, const RGBColor& colour)
{
    if (!world)
        return;
    QPainter painter(&world->pixels);
    painter.fillRect(qRect(rect, world->bounds), qColour(colour));
}

void GWorldDrawLine(GWorldPtr world, Point from, Point to, const RGBColor& colour)
{
    if (!world)
        return;
    QPainter painter(&world->pixels);
    painter.setPen(QPen(qColour(colour), 0));
    const QPoint origin(world->bounds.left, world->bounds.top);
    painter.drawLine(QPoint(from.h, from.v) - origin, QPoint(to.h, to.v) - origin);
}

UInt32 GWorldPixel(GWorldPtr world, SInt16 h, SInt16 v)
{
    if (!world || h < world->bounds.left || h >= world->bounds.right || v < world->bounds.top || v >= world->bounds.bottom)
        return 0;
    return world->pixels.pixel(h - world->bounds.left, v - world->bounds.top);
}

OSErr DecompressSequenceBeginToWorld(ImageSequence* sequence, SInt32 width, SInt32 height, GWorldPtr world, const Rect& to)
{
    *sequence = nullptr;
    if (!world || width <= 0 || height <= 0 || to.right <= to.left || to.bottom <= to.top)
        return paramErr;
    *sequence = new ImageSequenceState{world, nullptr, width, height, to, nullptr};
    return noErr;
}

OSErr DecompressFrameToWorld(ImageSequence sequence, const AVFrame& frame)
{
    if (!sequence || !sequence->world || frame.width <= 0 || frame.height <= 0)
        return paramErr;
    const int width = sequence->to.right - sequence->to.left;
    const int height = sequence->to.bottom - sequence->to.top;
    sequence->scaler = platform::media::ffmpeg().sws_getCachedContext(
        sequence->scaler, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), width, height, AV_PIX_FMT_RGB32,
        SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sequence->scaler)
        return -1;
    QImage scaled = platform::media::scalerImage(QSize(width, height));
    if (scaled.isNull())
        return -1;
    uint8_t* planes[4] = {scaled.bits(), nullptr, nullptr, nullptr};
    int strides[4] = {static_cast<int>(scaled.bytesPerLine()), 0, 0, 0};
    if (platform::media::ffmpeg().sws_scale(sequence->scaler, frame.data, frame.linesize, 0, frame.height, planes, strides) <= 0)
        return -1;
    QPainter painter(&sequence->world->pixels);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(qRect(sequence->to, sequence->world->bounds).topLeft(), scaled);
    return noErr;
}

OSErr DecompressSequenceBeginToWindow(ImageSequence* sequence, GWorldPtr world, WindowRef window)
{
    *sequence = nullptr;
    if (!world || !window)
        return paramErr;
    *sequence = new ImageSequenceState{world, window, 0, 0, world->bounds, nullptr};
    return noErr;
}

OSErr DrawWorldToWindow(ImageSequence sequence)
{
    if (!sequence || !sequence->world || !sequence->window)
        return paramErr;
    dispatch_async_main([window = sequence->window, at = sequence->to, pixels = sequence->world->pixels.copy()] {
        if (!IsValidWindowPtr(window))
            return;
        const CGrafPtr port = GetWindowPort(window);
        CGContextRef context = nullptr;
        if (QDBeginCGContext(port, &context) != noErr)
            return;
        Rect portBounds{};
        GetPortBounds(port, &portBounds);
        CGImageRef image = new CGImage(pixels);
        CGContextDrawImage(context, CGRectMake(at.left, portBounds.bottom - at.bottom, at.right - at.left, at.bottom - at.top), image);
        CGImageRelease(image);
        std::ignore = QDEndCGContext(port, &context);
    });
    return noErr;
}

OSErr CDSequenceEnd(ImageSequence sequence)
{
    if (!sequence)
        return paramErr;
    if (sequence->scaler)
        platform::media::ffmpeg().sws_freeContext(sequence->scaler);
    delete sequence;
    return noErr;
}
