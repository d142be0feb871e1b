// Owning handles of libavcodec's and libavformat's objects, for the files of this folder.
#pragma once

#include "platform/media/ffmpeg.h"
#include "platform/media/ffmpeg_library.h"

#include <memory>

namespace platform::media {

struct CodecDeleter {
    void operator()(AVCodecContext* context) const { ffmpeg().avcodec_free_context(&context); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { ffmpeg().av_frame_free(&frame); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { ffmpeg().av_packet_free(&packet); }
};

// A muxer's context with its output file, closed together.
struct OutputDeleter {
    void operator()(AVFormatContext* context) const
    {
        ffmpeg().avio_closep(&context->pb);
        ffmpeg().avformat_free_context(context);
    }
};

using CodecHandle = std::unique_ptr<AVCodecContext, CodecDeleter>;
using FrameHandle = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketHandle = std::unique_ptr<AVPacket, PacketDeleter>;
using OutputHandle = std::unique_ptr<AVFormatContext, OutputDeleter>;

}  // namespace platform::media
