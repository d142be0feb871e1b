// Decoded pictures as toolkit images, for the offscreen drawing path and tests.
#pragma once

#include "platform/media/video_frame.h"

#include <QtGui/QImage>

namespace platform::media {

// The frame as an RGB32 image (BT.601, limited range); a null image for an empty frame.
QImage toImage(const VideoFrame& frame);

}  // namespace platform::media
