#include "platform/media/export/frame_movie_writer.h"

#include "platform/appkit/image_qt.h"
#include "platform/media/ffmpeg_handles.h"
#include "platform/media/format_input.h"
#include "platform/media/mjpeg_pictures.h"
#include "platform/saving/replacement_file.h"

#include <algorithm>

namespace platform::media {

namespace {

struct Encoding {
    const char* type;
    AVCodecID codec;
    const char* encoderName;   // null: the codec's default encoder
    AVPixelFormat pixels;
};

constexpr Encoding kEncodings[] = {
    {"jpeg", AV_CODEC_ID_MJPEG, nullptr, AV_PIX_FMT_YUVJ444P},
    {"avc1", AV_CODEC_ID_H264, "libx264", AV_PIX_FMT_YUV420P},
    {"mp4v", AV_CODEC_ID_MPEG4, nullptr, AV_PIX_FMT_YUV420P},
};

const Encoding* encodingOf(const std::string& type)
{
    const auto* found = std::find_if(std::begin(kEncodings), std::end(kEncodings),
                                     [&](const Encoding& encoding) { return type == encoding.type; });
    return found == std::end(kEncodings) ? nullptr : found;
}

// The encoder of the type at the size, quality 1023 the best; null when it cannot be opened.
CodecHandle openEncoder(const Encoding& encoding, int width, int height, SInt32 timeScale, int quality, bool globalHeader)
{
    const AVCodec* encoder = encoding.encoderName ? ffmpeg().avcodec_find_encoder_by_name(encoding.encoderName)
                                                  : ffmpeg().avcodec_find_encoder(encoding.codec);
    CodecHandle codec(encoder ? ffmpeg().avcodec_alloc_context3(encoder) : nullptr);
    if (!codec)
        return nullptr;
    codec->width = width;
    codec->height = height;
    codec->pix_fmt = encoding.pixels;
    codec->time_base = AVRational{1, timeScale};
    codec->framerate = AVRational{0, 1};
    // Quality 1023 gives the finest quantiser (2), 0 the coarsest (31).
    const int quantiser = 31 - std::clamp(quality, 0, 1023) * 29 / 1023;
    AVDictionary* options = nullptr;
    if (encoding.codec == AV_CODEC_ID_H264) {
        ffmpeg().av_dict_set(&options, "tune", "zerolatency", 0);
        ffmpeg().av_dict_set(&options, "preset", "veryfast", 0);
        ffmpeg().av_dict_set_int(&options, "crf", quantiser + 14, 0);
    } else {
        codec->flags |= AV_CODEC_FLAG_QSCALE;
        codec->global_quality = FF_QP2LAMBDA * quantiser;
        // Slices of one picture on several threads: every frame still comes out as it goes in.
        codec->thread_type = FF_THREAD_SLICE;
        codec->thread_count = 0;
    }
    if (globalHeader)
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const bool opened = ffmpeg().avcodec_open2(codec.get(), encoder, &options) >= 0;
    ffmpeg().av_dict_free(&options);
    if (!opened)
        return nullptr;
    return codec;
}

}  // namespace

struct FrameMovieWriter::State {
    saving::ReplacementFile file;
    OutputHandle output;
    CodecHandle codec;
    AVStream* stream = nullptr;
    FrameHandle frame;
    PictureScaler scaler;
    SInt64 pts = 0;
    bool failed = false;
    // An intra-only codec gives the same picture the same packet: a picture equal to the last one is
    // not converted and encoded again, its packet is written again for the new time.
    bool intraOnly = false;
    QImage lastPicture;
    PacketHandle lastPacket;

    bool writeLastPacketAgain(SInt64 duration)
    {
        PacketHandle again(ffmpeg().av_packet_clone(lastPacket.get()));
        if (!again)
            return false;
        again->pts = again->dts = ffmpeg().av_rescale_q(pts, codec->time_base, stream->time_base);
        again->duration = ffmpeg().av_rescale_q(duration, codec->time_base, stream->time_base);
        return ffmpeg().av_interleaved_write_frame(output.get(), again.get()) >= 0;
    }

    explicit State(const std::string& path) : file(path) {}

    bool open(const Encoding& encoding, int width, int height, SInt32 timeScale, int quality)
    {
        AVFormatContext* allocated = nullptr;
        if (!file.valid() || ffmpeg().avformat_alloc_output_context2(&allocated, nullptr, "mov", nullptr) < 0)
            return false;
        output.reset(allocated);
        codec = openEncoder(encoding, width, height, timeScale, quality, output->oformat->flags & AVFMT_GLOBALHEADER);
        stream = codec ? ffmpeg().avformat_new_stream(output.get(), nullptr) : nullptr;
        if (!stream || ffmpeg().avcodec_parameters_from_context(stream->codecpar, codec.get()) < 0)
            return false;
        stream->time_base = codec->time_base;
        frame.reset(ffmpeg().av_frame_alloc());
        if (!frame || !openFormatOutput(output.get(), file.path()))
            return false;
        intraOnly = encoding.codec == AV_CODEC_ID_MJPEG;
        frame->format = codec->pix_fmt;
        frame->width = codec->width;
        frame->height = codec->height;
        return ffmpeg().av_frame_get_buffer(frame.get(), 0) >= 0;
    }
};

FrameMovieWriter::FrameMovieWriter(const std::string& path, int width, int height, SInt32 timeScale,
                                   const std::string& codecType, int quality)
    : state_(std::make_unique<State>(path))
{
    const Encoding* encoding = encodingOf(codecType);
    if (!encoding || width < 1 || height < 1 || timeScale < 1 || !state_->open(*encoding, width, height, timeScale, quality))
        state_->failed = true;
}

FrameMovieWriter::~FrameMovieWriter() = default;

bool FrameMovieWriter::valid() const { return !state_->failed; }

SInt64 FrameMovieWriter::duration() const { return state_->pts; }

bool FrameMovieWriter::addImage(CGImageRef image, SInt32 duration)
{
    State& s = *state_;
    if (s.failed || !image || duration < 1) {
        s.failed = true;
        return false;
    }
    if (s.intraOnly && s.lastPacket && image->image == s.lastPicture) {
        if (!s.writeLastPacketAgain(duration)) {
            s.failed = true;
            return false;
        }
        s.pts += duration;
        return true;
    }
    if (!s.scaler.fill(s.frame.get(), image->image)) {
        s.failed = true;
        return false;
    }
    s.frame->pts = s.pts;
    s.lastPacket.reset();
    if (!WriteMotionJPEGFrame(s.codec.get(), s.stream, s.output.get(), s.frame.get(), duration, true,
                              s.intraOnly ? &s.lastPacket : nullptr)) {
        s.failed = true;
        return false;
    }
    s.lastPicture = s.intraOnly ? image->image : QImage();
    s.pts += duration;
    return true;
}

bool FrameMovieWriter::finish()
{
    State& s = *state_;
    if (s.failed || s.pts == 0)
        return false;
    s.failed = true;   // finished: nothing more is added
    return WriteMotionJPEGFrame(s.codec.get(), s.stream, s.output.get(), nullptr, 0) &&
           ffmpeg().av_write_trailer(s.output.get()) >= 0 && ffmpeg().avio_closep(&s.output->pb) >= 0 && s.file.commit();
}

}  // namespace platform::media
