// One stream of a media file read with its own libavformat reader and decoded with libavcodec, for
// the sources of this folder. One thread at a time.
#pragma once

#include "platform/media/ffmpeg_handles.h"
#include "platform/media/format_input.h"
#include "platform/media/packed_pictures.h"
#include "platform/media/time_jumps.h"
#include "platform/cf/types.h"

#include <memory>
#include <string>

namespace platform::media {

class StreamDecoder {
public:
    // The decoder of the stream of the file at path, which must be of type, its times running on
    // across the file's joins; null when the file cannot be read or no decoder of the codec exists.
    // threads > 1 lets the decoder use as many.
    static std::unique_ptr<StreamDecoder> open(const std::string& path, const TimeJumps& jumps, SInt32 stream, AVMediaType type,
                                               int threads = 1);

    AVFormatContext* input() const { return input_.get(); }
    AVStream* stream() const { return input_->streams[stream_]; }
    AVCodecContext* codec() const { return codec_.get(); }

    // Decodes the next frame into frame; false at the end or on a failure. Damaged packets are
    // skipped.
    bool next(AVFrame* frame);
    // Moves the reader (flags as av_seek_frame's, a time on the running axis) and forgets what the
    // decoder holds.
    bool seek(SInt64 target, int flags);

private:
    StreamDecoder() = default;

    FormatInput input_;
    CodecHandle codec_;
    PacketHandle packet_;
    SInt32 stream_ = 0;
    bool draining_ = false;
    PackedPictureTimes packedTimes_;
    TimeJumps jumps_;
};

}  // namespace platform::media
