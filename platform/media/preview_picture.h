// Preview pictures of live video: a decoded frame scaled to at most kPreviewWidth across, at its
// proportions, as an RGB32 image. One maker per thread.
#pragma once

#include "platform/media/ffmpeg_library.h"

#include <QtGui/QImage>

#include <memory>

namespace platform::media {

constexpr int kPreviewWidth = 640;

class PreviewPictureMaker {
public:
    PreviewPictureMaker();
    ~PreviewPictureMaker();
    PreviewPictureMaker(const PreviewPictureMaker&) = delete;
    PreviewPictureMaker& operator=(const PreviewPictureMaker&) = delete;

    // The frame's picture; a null image when the frame has no picture or cannot be scaled.
    QImage picture(const AVFrame& frame);

private:
    struct ScalerFreer {
        void operator()(SwsContext* scaler) const;
    };
    std::unique_ptr<SwsContext, ScalerFreer> scaler_;
};

}  // namespace platform::media
