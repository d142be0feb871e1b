// How a stream's pictures are turned to be shown: the right-angle turns and the mirroring that a
// file's display matrix (a phone's rotation) asks for, composed with other turns, and the
// libavfilter chain that applies them. Any thread.
#pragma once

#include "platform/media/ffmpeg.h"

#include <cstdint>
#include <string>

namespace platform::media {

// A picture mirrored left to right when mirrored, then turned by quarterTurns x 90 degrees
// clockwise (0 to 3).
struct PictureTurn {
    int quarterTurns = 0;
    bool mirrored = false;

    bool none() const { return quarterTurns == 0 && !mirrored; }
    // Whether width and height change places.
    bool across() const { return quarterTurns % 2 != 0; }
    // This turn, then then.
    PictureTurn followedBy(const PictureTurn& then) const;
    // The filters that turn pictures so ("hflip", "transpose=clock", ...); empty for none.
    std::string filterChain() const;
    bool operator==(const PictureTurn&) const = default;
};

// The turn of a display matrix (nine 16.16 and 2.30 fixed-point numbers, libavutil's layout); none
// for a matrix that is not a right-angle turn with or without mirroring.
PictureTurn PictureTurnOfMatrix(const int32_t matrix[9]);
// The turn the stream's display matrix asks for; none without one.
PictureTurn PictureTurnOfStream(const AVStream& stream);

}  // namespace platform::media
