// Decoded pictures converted to toolkit images with libswscale.
#include "platform/media/video_frame_qt.h"

#include "platform/media/ffmpeg.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <cstdlib>

namespace platform::media {

namespace {

// libswscale writes whole blocks of pixels: rows are padded to them, and the image is followed by
// a spare block.
constexpr int kPixelBlock = 16;
constexpr int kBytesPerPixel = 4;

}  // namespace

QImage toImage(const VideoFrame& frame)
{
    if (frame.width <= 0 || frame.height <= 0 || !frame.planes[0] || !frame.planes[1] || !frame.planes[2])
        return {};
    int stride = FFALIGN(frame.width, kPixelBlock) * kBytesPerPixel;
    size_t bytes = static_cast<size_t>(stride) * frame.height + kPixelBlock * kBytesPerPixel;
    auto* pixels = static_cast<uchar*>(av_malloc(bytes));
    SwsContext* scaler = sws_getContext(frame.width, frame.height, AV_PIX_FMT_YUV420P, frame.width, frame.height, AV_PIX_FMT_RGB32,
                                        SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!pixels || !scaler) {
        av_free(pixels);
        sws_freeContext(scaler);
        return {};
    }
    const int* coefficients = sws_getCoefficients(SWS_CS_ITU601);
    sws_setColorspaceDetails(scaler, coefficients, frame.fullRange ? 1 : 0, coefficients, 1, 0, 1 << 16, 1 << 16);
    uint8_t* destination[4] = {pixels, nullptr, nullptr, nullptr};
    int destinationStride[4] = {stride, 0, 0, 0};
    sws_scale(scaler, frame.planes, frame.strides, 0, frame.height, destination, destinationStride);
    sws_freeContext(scaler);
    return QImage(pixels, frame.width, frame.height, stride, QImage::Format_RGB32, av_free, pixels);
}

}  // namespace platform::media
