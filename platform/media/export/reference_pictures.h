// Which copied pictures other pictures may refer to: a copy leaves out the pictures that it does not
// show and that no picture refers to.
#pragma once

#include "platform/media/ffmpeg.h"

namespace platform::media {

// Whether no other picture refers to the packet's picture: the demuxer says so, an H.264 picture
// whose slices are all marked unreferenced, or an MPEG-1 or MPEG-2 B-picture. False where that
// cannot be told.
bool UnreferencedPicture(const AVCodecParameters& stream, const AVPacket& packet);

}  // namespace platform::media
