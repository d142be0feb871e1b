// Reading the packets of one stream of a file in decode order, each with a decode time, for the
// movie writer (movie_flatten.cpp, stretch_encoder.cpp) only. Files that keep presentation times
// only (Matroska, WebM) leave the packets of a stream whose pictures are out of order without one;
// from a seek on, the reader then gives each packet the presentation time of the picture that many
// places earlier in presentation order, as many as the stream reorders pictures (as its stream
// information says, or at least as many as the packets read ahead show), so that decode times grow
// and never pass presentation times.
#pragma once

#include "platform/media/ffmpeg.h"
#include "platform/media/ffmpeg_handles.h"
#include "platform/media/packed_pictures.h"
#include "platform/media/time_jumps.h"
#include "platform/cf/types.h"

#include <deque>
#include <functional>
#include <queue>
#include <vector>

namespace platform::media {

class PacketReader {
public:
    // Reads stream `stream` of input (borrowed; seeked by seek only), with times that run on across
    // the file's joins.
    PacketReader(AVFormatContext* input, SInt32 stream, TimeJumps jumps);

    // Seeks to the key frame at or before time (in the stream's time base), or to the first one
    // after it where there is none before it (some files, Matroska, fail such a seek and leave
    // their position past the first key frame).
    void seek(SInt64 time);
    // Seeks to the last key frame at or before time, seeking further back (up to a minute) while a
    // seek lands after one (files that seek by decode time or by position): the packets read next
    // are those from it on. False, the position undefined, when there is none.
    bool seekToKeyFrame(SInt64 time);
    // The stream's next packet with a presentation time and a decode time; false at the end of the
    // file. The packet is the caller's to unreference.
    bool read(AVPacket* packet);

private:
    bool readFile(AVPacket* packet);
    // Reads ahead at the start of a stretch of packets and measures its reordering.
    void startStretch();
    SInt64 decodeTimeOf(const AVPacket& packet);

    AVFormatContext* input_;
    SInt32 stream_;
    std::deque<PacketHandle> ahead_;
    std::deque<PacketHandle> again_;      // packets read with their times, to be given again
    bool started_ = false;
    bool ended_ = false;
    bool making_ = false;            // decode times made, not the file's
    int depth_ = 0;                  // pictures shown later than decoded, at most
    SInt64 firstShown_ = 0;          // the earliest presentation time read ahead
    SInt64 frame_ = 1;               // a picture's duration
    long given_ = 0;                 // packets given since the seek
    SInt64 lastDecode_ = AV_NOPTS_VALUE;
    PackedPictureTimes packedTimes_;
    TimeJumps jumps_;
    std::priority_queue<SInt64, std::vector<SInt64>, std::greater<>> shown_;   // not yet given as decode times
};

}  // namespace platform::media
