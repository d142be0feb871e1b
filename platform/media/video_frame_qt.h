// Decoded pictures as toolkit images, for the offscreen drawing path and tests.
#pragma once

#include "platform/media/video_frame.h"

#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtGui/QImage>

#include <memory>
#include <vector>

struct SwsContext;

namespace platform::media {

struct FrameScalers;

// The frame as an RGB32 image (BT.601 colours) of the frame's size, or scaled to size when one is
// given; a null image for an empty frame or size.
QImage toImage(const VideoFrame& frame, QSize size = {});

// Images of the frames that a view paints: each frame is converted (and scaled) once for as long as
// it keeps being asked for at the same size, with its scalers kept between frames. One thread.
class FrameImages {
public:
    FrameImages();
    ~FrameImages();
    FrameImages(const FrameImages&) = delete;
    FrameImages& operator=(const FrameImages&) = delete;

    // The frame's image at size (pixels). The image of a frame not asked for since the last forget
    // may be converted over for it when nobody else holds it.
    QImage image(const std::shared_ptr<const VideoFrame>& frame, QSize size);
    // Lets go of the images not asked for since the last call.
    void forget();
    // Converts the frame (scaled to rect's size) straight into rect of image, an RGB32 or
    // premultiplied ARGB32 image held by nobody else (a window's backing store), leaving every
    // pixel outside rect as it was. False when the image cannot take it (then nothing changed).
    bool convertOnto(const VideoFrame& frame, QImage& image, QRect rect);

private:
    struct Kept {
        std::shared_ptr<const VideoFrame> frame;
        QSize size;
        QImage image;
        bool used = true;
    };
    std::vector<Kept> kept_;
    std::unique_ptr<FrameScalers> scalers_;
    std::vector<uchar> overrunPixels_;   // convertOnto's keeping of the pixels right of each row
};

}  // namespace platform::media
