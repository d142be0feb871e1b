#include "platform/media/preview_picture.h"

#include "platform/media/ffmpeg_library.h"
#include "platform/media/video_frame_qt.h"

#include <algorithm>

namespace platform::media {

void PreviewPictureMaker::ScalerFreer::operator()(SwsContext* scaler) const
{
    ffmpeg().sws_freeContext(scaler);
}

PreviewPictureMaker::PreviewPictureMaker() = default;
PreviewPictureMaker::~PreviewPictureMaker() = default;

QImage PreviewPictureMaker::picture(const AVFrame& frame)
{
    if (frame.width <= 0 || frame.height <= 0)
        return {};
    const int width = std::max(2, std::min(frame.width, kPreviewWidth) & ~1);
    const int height = std::max(2, static_cast<int>(static_cast<long long>(frame.height) * width / frame.width) & ~1);
    scaler_.reset(ffmpeg().sws_getCachedContext(scaler_.release(), frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
                                                width, height, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scaler_)
        return {};
    QImage image = scalerImage(QSize(width, height));
    if (image.isNull())
        return {};
    uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    int strides[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
    if (ffmpeg().sws_scale(scaler_.get(), frame.data, frame.linesize, 0, frame.height, planes, strides) <= 0)
        return {};
    return image;
}

}  // namespace platform::media
