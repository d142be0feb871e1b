// Decoded pictures converted to toolkit images with libswscale.
#include "platform/media/video_frame_qt.h"

#include "platform/media/ffmpeg.h"
#include "platform/media/ffmpeg_library.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdlib>

namespace platform::media {

namespace {

// libswscale writes whole blocks of pixels: rows are padded to them, and the image is followed by
// a spare block.
constexpr int kPixelBlock = 16;
constexpr int kBytesPerPixel = 4;

bool convertible(const VideoFrame& frame)
{
    return frame.width > 0 && frame.height > 0 && frame.planes[0] && frame.planes[1] && frame.planes[2];
}

// An image of size whose rows and end are padded for libswscale; null when out of memory.
QImage paddedImage(QSize size)
{
    const int stride = FFALIGN(size.width(), kPixelBlock) * kBytesPerPixel;
    const size_t bytes = static_cast<size_t>(stride) * size.height() + kPixelBlock * kBytesPerPixel;
    auto* pixels = static_cast<uchar*>(ffmpeg().av_malloc(bytes));
    return pixels ? QImage(pixels, size.width(), size.height(), stride, QImage::Format_RGB32, [](void* data) { ffmpeg().av_free(data); }, pixels) : QImage();
}

// BT.601 colours from the frame's range to full-range RGB; the scaler's tables are made again only
// when that changes.
void setColours(SwsContext* scaler, bool fullRange)
{
    const int* coefficients = ffmpeg().sws_getCoefficients(SWS_CS_ITU601);
    int* source = nullptr;
    int* destination = nullptr;
    int sourceRange = 0;
    int destinationRange = 0;
    int brightness = 0;
    int contrast = 0;
    int saturation = 0;
    const bool known = ffmpeg().sws_getColorspaceDetails(scaler, &source, &sourceRange, &destination, &destinationRange, &brightness,
                                                &contrast, &saturation) >= 0;
    if (known && sourceRange == (fullRange ? 1 : 0) && destinationRange == 1 && brightness == 0 && contrast == 1 << 16
        && saturation == 1 << 16 && std::equal(coefficients, coefficients + 4, source)
        && std::equal(coefficients, coefficients + 4, destination))
        return;
    ffmpeg().sws_setColorspaceDetails(scaler, coefficients, fullRange ? 1 : 0, coefficients, 1, 0, 1 << 16, 1 << 16);
}

// Converts the frame, scaled to size, into the RGB32 pixels from first on (rows stride bytes apart)
// with the scaler, made or reused for the job; false when no scaler can be made.
bool convertInto(const VideoFrame& frame, uchar* first, qsizetype stride, QSize size, SwsContext*& scaler)
{
    scaler = ffmpeg().sws_getCachedContext(scaler, frame.width, frame.height, AV_PIX_FMT_YUV420P, size.width(), size.height(),
                                  AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler)
        return false;
    setColours(scaler, frame.fullRange);
    uint8_t* destination[4] = {first, nullptr, nullptr, nullptr};
    int destinationStride[4] = {static_cast<int>(stride), 0, 0, 0};
    ffmpeg().sws_scale(scaler, frame.planes, frame.strides, 0, frame.height, destination, destinationStride);
    return true;
}

// Converts the frame into the padded image (scaled to its size).
bool convertInto(const VideoFrame& frame, QImage& image, SwsContext*& scaler)
{
    return convertInto(frame, image.bits(), image.bytesPerLine(), image.size(), scaler);
}

QImage convert(const VideoFrame& frame, QSize size, SwsContext*& scaler)
{
    if (!convertible(frame) || size.isEmpty())
        return {};
    QImage image = paddedImage(size);
    return !image.isNull() && convertInto(frame, image, scaler) ? image : QImage();
}

}  // namespace

QImage toImage(const VideoFrame& frame, QSize size)
{
    SwsContext* scaler = nullptr;
    QImage image = convert(frame, size.isValid() ? size : QSize(frame.width, frame.height), scaler);
    ffmpeg().sws_freeContext(scaler);
    return image;
}

FrameImages::FrameImages() = default;

FrameImages::~FrameImages()
{
    ffmpeg().sws_freeContext(scaler_);
}

QImage FrameImages::image(const std::shared_ptr<const VideoFrame>& frame, QSize size)
{
    auto found = std::find_if(kept_.begin(), kept_.end(),
                              [&](const Kept& kept) { return kept.frame == frame && kept.size == size; });
    if (found != kept_.end()) {
        found->used = true;
        return found->image;
    }
    // The image of a frame no longer painted, held by nobody else, takes the new frame: a fresh
    // image for every frame would cost the system new pages each time.
    auto reused = std::find_if(kept_.begin(), kept_.end(),
                               [&](const Kept& kept) { return !kept.used && kept.size == size && kept.image.isDetached(); });
    if (reused == kept_.end() || !frame || !convertible(*frame) || !convertInto(*frame, reused->image, scaler_)) {
        kept_.push_back({frame, size, frame ? convert(*frame, size, scaler_) : QImage()});
        return kept_.back().image;
    }
    reused->frame = frame;
    reused->used = true;
    return reused->image;
}

bool FrameImages::convertOnto(const VideoFrame& frame, QImage& image, QRect rect)
{
    const bool format = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied;
    const qsizetype stride = image.bytesPerLine();
    // libswscale writes each row out to a whole block of pixels: those bytes must lie in the row.
    const qsizetype rowEnd = static_cast<qsizetype>(rect.right() + 1) * kBytesPerPixel;
    const qsizetype overrun = static_cast<qsizetype>(FFALIGN(rect.width(), kPixelBlock) - rect.width()) * kBytesPerPixel;
    if (!format || !convertible(frame) || rect.isEmpty() || !QRect(QPoint(0, 0), image.size()).contains(rect)
        || rowEnd + overrun > stride || !image.isDetached())
        return false;
    uchar* top = image.bits() + static_cast<qsizetype>(rect.top()) * stride;
    overrunPixels_.resize(static_cast<size_t>(rect.height() * overrun));
    for (int row = 0; row < rect.height(); ++row)
        std::copy_n(top + row * stride + rowEnd, overrun, overrunPixels_.data() + row * overrun);
    const bool converted = convertInto(frame, top + static_cast<qsizetype>(rect.left()) * kBytesPerPixel, stride, rect.size(), scaler_);
    for (int row = 0; row < rect.height(); ++row)
        std::copy_n(overrunPixels_.data() + row * overrun, overrun, top + row * stride + rowEnd);
    return converted;
}

void FrameImages::forget()
{
    std::erase_if(kept_, [](const Kept& kept) { return !kept.used; });
    for (Kept& kept : kept_)
        kept.used = false;
}

}  // namespace platform::media
