// Test-pattern movies encoded with libavcodec and written with libavformat.
#include "platform/media/test_pattern_writer.h"

#include "platform/media/replacement_file.h"

#include "platform/media/ffmpeg.h"

#include <memory>

namespace platform::media {

namespace {

struct OutputDeleter {
    void operator()(AVFormatContext* context) const
    {
        avio_closep(&context->pb);
        avformat_free_context(context);
    }
};
struct CodecDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

using Output = std::unique_ptr<AVFormatContext, OutputDeleter>;
using Codec = std::unique_ptr<AVCodecContext, CodecDeleter>;
using Frame = std::unique_ptr<AVFrame, FrameDeleter>;
using Packet = std::unique_ptr<AVPacket, PacketDeleter>;

// Diagonal bands that move by four pixels a frame, on a constant colour.
void paint(AVFrame* frame, int index)
{
    for (int y = 0; y < frame->height; ++y)
        for (int x = 0; x < frame->width; ++x)
            frame->data[0][y * frame->linesize[0] + x] = static_cast<uint8_t>(((x + y + 4 * index) / 8 % 2) ? 200 : 40);
    for (int y = 0; y < frame->height / 2; ++y)
        for (int x = 0; x < frame->width / 2; ++x) {
            frame->data[1][y * frame->linesize[1] + x] = 96;
            frame->data[2][y * frame->linesize[2] + x] = 160;
        }
}

// Sends the frame (null: the end) and writes every packet the encoder gives back.
bool encode(AVCodecContext* codec, AVFormatContext* output, AVStream* stream, AVFrame* frame, AVPacket* packet)
{
    if (avcodec_send_frame(codec, frame) < 0)
        return false;
    for (;;) {
        int received = avcodec_receive_packet(codec, packet);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return true;
        if (received < 0)
            return false;
        if (packet->duration == 0)
            packet->duration = 1;
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (av_interleaved_write_frame(output, packet) < 0)
            return false;
    }
}

Codec openEncoder(const TestPattern& pattern, bool globalHeader)
{
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    Codec codec(encoder ? avcodec_alloc_context3(encoder) : nullptr);
    if (!codec)
        return nullptr;
    codec->width = pattern.width;
    codec->height = pattern.height;
    codec->time_base = AVRational{1, pattern.framesPerSecond};
    codec->framerate = AVRational{pattern.framesPerSecond, 1};
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    codec->gop_size = pattern.framesPerSecond;
    if (globalHeader)
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(codec.get(), encoder, nullptr) < 0)
        return nullptr;
    return codec;
}

bool writeFrames(const TestPattern& pattern, AVCodecContext* codec, AVFormatContext* output, AVStream* stream)
{
    Frame frame(av_frame_alloc());
    Packet packet(av_packet_alloc());
    if (!frame || !packet)
        return false;
    frame->format = codec->pix_fmt;
    frame->width = codec->width;
    frame->height = codec->height;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return false;
    for (int index = 0; index < pattern.frameCount; ++index) {
        if (av_frame_make_writable(frame.get()) < 0)
            return false;
        paint(frame.get(), index);
        frame->pts = index;
        if (!encode(codec, output, stream, frame.get(), packet.get()))
            return false;
    }
    return encode(codec, output, stream, nullptr, packet.get());
}

}  // namespace

bool WriteTestPatternMovie(const std::string& path, const TestPattern& pattern)
{
    if (pattern.width <= 0 || pattern.height <= 0 || pattern.width % 2 || pattern.height % 2 || pattern.framesPerSecond <= 0
        || pattern.frameCount <= 0)
        return false;
    ReplacementFile file(path);
    AVFormatContext* allocated = nullptr;
    if (!file.valid() || avformat_alloc_output_context2(&allocated, nullptr, "mov", nullptr) < 0)
        return false;
    Output output(allocated);
    Codec codec = openEncoder(pattern, output->oformat->flags & AVFMT_GLOBALHEADER);
    AVStream* stream = avformat_new_stream(output.get(), nullptr);
    if (!codec || !stream || avcodec_parameters_from_context(stream->codecpar, codec.get()) < 0)
        return false;
    stream->time_base = codec->time_base;

    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    int opened = avio_open2(&output->pb, ("file:" + file.path()).c_str(), AVIO_FLAG_WRITE, nullptr, &options);
    av_dict_free(&options);
    if (opened < 0 || avformat_write_header(output.get(), nullptr) < 0)
        return false;
    if (!writeFrames(pattern, codec.get(), output.get(), stream) || av_write_trailer(output.get()) < 0)
        return false;
    return avio_closep(&output->pb) >= 0 && file.commit();
}

}  // namespace platform::media
