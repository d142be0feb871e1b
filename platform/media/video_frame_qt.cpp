// Decoded pictures converted to toolkit images with libswscale.
#include "platform/media/video_frame_qt.h"

#include "platform/media/ffmpeg.h"

extern "C" {
#include <libswscale/swscale.h>
}

namespace platform::media {

QImage toImage(const VideoFrame& frame)
{
    if (frame.width <= 0 || frame.height <= 0 || !frame.planes[0] || !frame.planes[1] || !frame.planes[2])
        return {};
    QImage image(frame.width, frame.height, QImage::Format_RGB32);
    SwsContext* scaler = sws_getContext(frame.width, frame.height, AV_PIX_FMT_YUV420P, frame.width, frame.height, AV_PIX_FMT_RGB32,
                                        SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (image.isNull() || !scaler) {
        sws_freeContext(scaler);
        return {};
    }
    uint8_t* destination[4] = {image.bits(), nullptr, nullptr, nullptr};
    int destinationStride[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
    sws_scale(scaler, frame.planes, frame.strides, 0, frame.height, destination, destinationStride);
    sws_freeContext(scaler);
    return image;
}

}  // namespace platform::media
