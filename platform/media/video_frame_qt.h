// Decoded pictures as toolkit images, for the offscreen drawing path and tests, and as RGB pictures
// converted on the player's worker.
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

// A new image of size in a format of 4 bytes a pixel, for libswscale to write into: it writes whole
// blocks of pixels past the end of a row, so each row is padded to them and the image is followed
// by a spare block. Its pixels are not set. Null for an empty size or when out of memory.
QImage scalerImage(QSize size, QImage::Format format = QImage::Format_RGB32);

// The picture's pixels as an image that holds the picture for as long as the image or a copy of it
// lives, so that its converter cannot reuse them meanwhile; null for a null picture.
QImage imageOf(std::shared_ptr<const RGBFrame> picture);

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

// Converts frames to RGB pictures for another thread to show, reusing the pixels of a picture that
// nobody holds any more for the next of its size. One thread at a time.
class RGBFrameConverter {
public:
    RGBFrameConverter();
    ~RGBFrameConverter();
    RGBFrameConverter(const RGBFrameConverter&) = delete;
    RGBFrameConverter& operator=(const RGBFrameConverter&) = delete;

    // The frame as an RGB picture of size (pixels), the same as toImage's; null for an empty frame
    // or size, or when out of memory.
    std::shared_ptr<const RGBFrame> convert(const VideoFrame& frame, QSize size);
    // Thread CPU seconds that the converters of the process spent converting so far (statistics).
    static double convertingSeconds();

private:
    struct Pooled {
        std::shared_ptr<RGBFrame> picture;
        uchar* pixels = nullptr;
    };
    Pooled* freePicture(QSize size);

    std::vector<Pooled> pool_;
    std::unique_ptr<FrameScalers> scalers_;
};

}  // namespace platform::media
