// Times of the pictures of MPEG-4 Part 2 video in AVI files whose B-frames are packed, as older
// encoders stored them: a reference picture shares its chunk with the first B-frame after it, each
// further B-frame has a chunk of its own and a not-coded picture fills the chunk left over. Every
// chunk then shows one picture, but the decoder shows the picture of a chunk while it decodes a
// later one, and the file gives each chunk only the time of its place.
#pragma once

#include "platform/media/ffmpeg.h"

#include <vector>

namespace platform::media {

class PackedPictureTimes {
public:
    // Gives a packet just read from input the presentation time of the picture that the decoder
    // makes of it (it shows the pictures in that order) and a decode time a picture earlier, where
    // its stream is packed; other packets are left as they are.
    void time(const AVFormatContext& input, AVPacket* packet);

private:
    struct Stream {
        bool packed = false;
        int resolution = 0;   // of the picture times, per second
    };
    std::vector<Stream> streams_;
};

}  // namespace platform::media
