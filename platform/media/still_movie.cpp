// Still pictures compressed with the Motion JPEG encoder of libavcodec into a QuickTime file.
#include "platform/media/still_movie.h"

#include "platform/media/ffmpeg_library.h"
#include "platform/media/format_input.h"
#include "platform/media/still_frame_qt.h"
#include "platform/media/replacement_file.h"

#include "platform/media/ffmpeg_handles.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <memory>

namespace platform::media {

namespace {

struct ScalerDeleter {
    void operator()(SwsContext* context) const { ffmpeg().sws_freeContext(context); }
};

bool sensible(const std::vector<StillPicture>& pictures)
{
    if (pictures.empty())
        return false;
    const StillFrame* first = pictures.front().picture;
    if (!first || !first->valid() || first->width() % 2 != 0 || first->height() % 2 != 0)
        return false;
    for (const StillPicture& still : pictures)
        if (!still.picture || still.picture->width() != first->width() || still.picture->height() != first->height()
            || still.copies < 1 || still.duration < 1)
            return false;
    return true;
}

CodecHandle openEncoder(QSize size, SInt32 timeScale, bool globalHeader)
{
    const AVCodec* encoder = ffmpeg().avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    CodecHandle codec(encoder ? ffmpeg().avcodec_alloc_context3(encoder) : nullptr);
    if (!codec)
        return nullptr;
    codec->width = size.width();
    codec->height = size.height();
    codec->pix_fmt = AV_PIX_FMT_YUVJ420P;
    codec->time_base = AVRational{1, timeScale};
    codec->flags |= AV_CODEC_FLAG_QSCALE;
    codec->global_quality = FF_QP2LAMBDA * 3;
    if (globalHeader)
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (ffmpeg().avcodec_open2(codec.get(), encoder, nullptr) < 0)
        return nullptr;
    return codec;
}

bool sendAndWrite(AVCodecContext* codec, AVStream* stream, AVFormatContext* output, AVFrame* frame, SInt64 duration)
{
    PacketHandle packet(ffmpeg().av_packet_alloc());
    if (!packet || ffmpeg().avcodec_send_frame(codec, frame) < 0)
        return false;
    for (;;) {
        int received = ffmpeg().avcodec_receive_packet(codec, packet.get());
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return true;
        if (received < 0)
            return false;
        packet->duration = duration;
        ffmpeg().av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (ffmpeg().av_interleaved_write_frame(output, packet.get()) < 0)
            return false;
    }
}

bool fill(AVFrame* frame, const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    std::unique_ptr<SwsContext, ScalerDeleter> scaler(ffmpeg().sws_getContext(rgb.width(), rgb.height(), AV_PIX_FMT_BGRA, frame->width,
                                                                     frame->height, AV_PIX_FMT_YUVJ420P, SWS_BICUBIC,
                                                                     nullptr, nullptr, nullptr));
    if (!scaler || ffmpeg().av_frame_make_writable(frame) < 0)
        return false;
    const uint8_t* source[1] = {rgb.constBits()};
    const int stride[1] = {static_cast<int>(rgb.bytesPerLine())};
    return ffmpeg().sws_scale(scaler.get(), source, stride, 0, rgb.height(), frame->data, frame->linesize) == rgb.height();
}

}  // namespace

struct StillMovieWriter::State {
    ReplacementFile file;
    OutputHandle output;
    CodecHandle codec;
    AVStream* stream = nullptr;
    FrameHandle frame;
    SInt64 pts = 0;
    bool failed = false;

    explicit State(const std::string& path) : file(path) {}

    bool open(SInt32 width, SInt32 height, SInt32 timeScale)
    {
        AVFormatContext* allocated = nullptr;
        if (!file.valid() || ffmpeg().avformat_alloc_output_context2(&allocated, nullptr, "mov", nullptr) < 0)
            return false;
        output.reset(allocated);
        codec = openEncoder(QSize(width, height), timeScale, output->oformat->flags & AVFMT_GLOBALHEADER);
        stream = codec ? ffmpeg().avformat_new_stream(output.get(), nullptr) : nullptr;
        if (!stream || ffmpeg().avcodec_parameters_from_context(stream->codecpar, codec.get()) < 0)
            return false;
        stream->time_base = codec->time_base;
        frame.reset(ffmpeg().av_frame_alloc());
        if (!frame || !openFormatOutput(output.get(), file.path()))
            return false;
        frame->format = codec->pix_fmt;
        frame->width = codec->width;
        frame->height = codec->height;
        return ffmpeg().av_frame_get_buffer(frame.get(), 0) >= 0;
    }
};

StillMovieWriter::StillMovieWriter(const std::string& path, SInt32 width, SInt32 height, SInt32 timeScale)
    : state_(std::make_unique<State>(path))
{
    if (width < 2 || height < 2 || width % 2 != 0 || height % 2 != 0 || timeScale < 1 || !state_->open(width, height, timeScale))
        state_->failed = true;
}

StillMovieWriter::~StillMovieWriter() = default;

bool StillMovieWriter::valid() const
{
    return !state_->failed;
}

bool StillMovieWriter::add(const StillFrame& picture, SInt32 duration, SInt32 copies)
{
    State& s = *state_;
    if (s.failed || !picture.valid() || picture.width() != s.codec->width || picture.height() != s.codec->height
        || duration < 1 || copies < 1 || !fill(s.frame.get(), picture.pixels().image)) {
        s.failed = true;
        return false;
    }
    for (SInt32 copy = 0; copy < copies; ++copy) {
        s.frame->pts = s.pts;
        s.pts += duration;
        if (!sendAndWrite(s.codec.get(), s.stream, s.output.get(), s.frame.get(), duration)) {
            s.failed = true;
            return false;
        }
    }
    return true;
}

bool StillMovieWriter::finish()
{
    State& s = *state_;
    if (s.failed || s.pts == 0)
        return false;
    s.failed = true;   // finished: nothing more is added
    return sendAndWrite(s.codec.get(), s.stream, s.output.get(), nullptr, 0) && ffmpeg().av_write_trailer(s.output.get()) >= 0
        && ffmpeg().avio_closep(&s.output->pb) >= 0 && s.file.commit();
}

bool WriteStillMovie(const std::string& path, const std::vector<StillPicture>& pictures, SInt32 timeScale)
{
    if (!sensible(pictures) || timeScale < 1)
        return false;
    StillMovieWriter writer(path, pictures.front().picture->width(), pictures.front().picture->height(), timeScale);
    for (const StillPicture& still : pictures)
        if (!writer.add(*still.picture, still.duration, still.copies))
            return false;
    return writer.finish();
}

bool StillCodecAvailable(OSType)
{
    return ffmpeg().avcodec_find_encoder(AV_CODEC_ID_MJPEG) != nullptr;
}

}  // namespace platform::media
