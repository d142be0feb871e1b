#include "platform/media/mjpeg_pictures.h"

#include "platform/media/ffmpeg_library.h"

#include <QtGui/QImage>

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <memory>

namespace platform::media {

CodecHandle OpenMotionJPEGEncoder(int width, int height, SInt32 timeScale, bool globalHeader)
{
    const AVCodec* encoder = ffmpeg().avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    CodecHandle codec(encoder ? ffmpeg().avcodec_alloc_context3(encoder) : nullptr);
    if (!codec)
        return nullptr;
    codec->width = width;
    codec->height = height;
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

bool WriteMotionJPEGFrame(AVCodecContext* codec, AVStream* stream, AVFormatContext* output, AVFrame* frame, SInt64 duration,
                          bool interleaved)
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
        if ((interleaved ? ffmpeg().av_interleaved_write_frame(output, packet.get()) : ffmpeg().av_write_frame(output, packet.get())) < 0)
            return false;
    }
}

namespace {

// Whether the picture's pixels read as BGRA give what its RGB32 copy would: opaque 32-bit pixels.
bool readableAsIs(const QImage& picture)
{
    if (picture.format() == QImage::Format_RGB32)
        return true;
    if (picture.format() != QImage::Format_ARGB32 && picture.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        if (!std::all_of(line, line + picture.width(), [](QRgb pixel) { return qAlpha(pixel) == 255; }))
            return false;
    }
    return true;
}

}  // namespace

bool FillMotionJPEGFrame(AVFrame* frame, const QImage& picture)
{
    return PictureScaler().fill(frame, picture);
}

PictureScaler::PictureScaler() = default;
PictureScaler::~PictureScaler() = default;

void PictureScaler::Deleter::operator()(SwsContext* context) const { ffmpeg().sws_freeContext(context); }

bool PictureScaler::fill(AVFrame* frame, const QImage& picture)
{
    const QImage rgb = readableAsIs(picture) ? picture : picture.convertToFormat(QImage::Format_RGB32);
    SwsContext* cached = scaler_.release();
    scaler_.reset(ffmpeg().sws_getCachedContext(cached, rgb.width(), rgb.height(), AV_PIX_FMT_BGRA, frame->width, frame->height,
                                                static_cast<AVPixelFormat>(frame->format), SWS_BICUBIC, nullptr, nullptr,
                                                nullptr));
    if (!scaler_ || ffmpeg().av_frame_make_writable(frame) < 0)
        return false;
    const uint8_t* source[1] = {rgb.constBits()};
    const int stride[1] = {static_cast<int>(rgb.bytesPerLine())};
    return ffmpeg().sws_scale(scaler_.get(), source, stride, 0, rgb.height(), frame->data, frame->linesize) == frame->height;
}

}  // namespace platform::media
