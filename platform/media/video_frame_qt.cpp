// Decoded pictures converted to toolkit images with libswscale.
#include "platform/media/video_frame_qt.h"

#include "platform/media/ffmpeg.h"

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

// Converts the frame into a new image of size with the scaler, made or reused for the job.
QImage convert(const VideoFrame& frame, QSize size, SwsContext*& scaler)
{
    if (frame.width <= 0 || frame.height <= 0 || !frame.planes[0] || !frame.planes[1] || !frame.planes[2] || size.isEmpty())
        return {};
    const int stride = FFALIGN(size.width(), kPixelBlock) * kBytesPerPixel;
    const size_t bytes = static_cast<size_t>(stride) * size.height() + kPixelBlock * kBytesPerPixel;
    scaler = sws_getCachedContext(scaler, frame.width, frame.height, AV_PIX_FMT_YUV420P, size.width(), size.height(),
                                  AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
    auto* pixels = static_cast<uchar*>(av_malloc(bytes));
    if (!pixels || !scaler) {
        av_free(pixels);
        return {};
    }
    const int* coefficients = sws_getCoefficients(SWS_CS_ITU601);
    sws_setColorspaceDetails(scaler, coefficients, frame.fullRange ? 1 : 0, coefficients, 1, 0, 1 << 16, 1 << 16);
    uint8_t* destination[4] = {pixels, nullptr, nullptr, nullptr};
    int destinationStride[4] = {stride, 0, 0, 0};
    sws_scale(scaler, frame.planes, frame.strides, 0, frame.height, destination, destinationStride);
    return QImage(pixels, size.width(), size.height(), stride, QImage::Format_RGB32, av_free, pixels);
}

}  // namespace

QImage toImage(const VideoFrame& frame, QSize size)
{
    SwsContext* scaler = nullptr;
    QImage image = convert(frame, size.isValid() ? size : QSize(frame.width, frame.height), scaler);
    sws_freeContext(scaler);
    return image;
}

FrameImages::FrameImages() = default;

FrameImages::~FrameImages()
{
    sws_freeContext(scaler_);
}

QImage FrameImages::image(const std::shared_ptr<const VideoFrame>& frame, QSize size)
{
    auto found = std::find_if(kept_.begin(), kept_.end(),
                              [&](const Kept& kept) { return kept.frame == frame && kept.size == size; });
    if (found == kept_.end())
        found = kept_.insert(kept_.end(), {frame, size, frame ? convert(*frame, size, scaler_) : QImage()});
    found->used = true;
    return found->image;
}

void FrameImages::forget()
{
    std::erase_if(kept_, [](const Kept& kept) { return !kept.used; });
    for (Kept& kept : kept_)
        kept.used = false;
}

}  // namespace platform::media
