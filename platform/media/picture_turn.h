// Right-angle turns and mirrorings of pictures, composed: how a stream's pictures are turned upright
// (its display matrix, MediaStream) and then as an export's settings ask. Any thread.
#pragma once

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
    bool operator==(const PictureTurn&) const = default;
};

}  // namespace platform::media
