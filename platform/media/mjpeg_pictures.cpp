#include "platform/media/mjpeg_pictures.h"

#include "platform/media/ffmpeg_library.h"

#include <QtGui/QImage>

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstddef>
#include <future>
#include <memory>
#include <vector>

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
                          bool interleaved, PacketHandle* lastWritten)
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
        if (lastWritten)
            lastWritten->reset(ffmpeg().av_packet_clone(packet.get()));
        if ((interleaved ? ffmpeg().av_interleaved_write_frame(output, packet.get()) : ffmpeg().av_write_frame(output, packet.get())) < 0)
            return false;
    }
}

namespace {

// Pictures of the frame's size are converted in bands of at least this many rows, at most this many
// bands at once.
constexpr int kBandRows = 64;
constexpr int kMostBands = 4;

// Whether the picture's pixels read as BGRA give what its RGB32 copy would (the converter drops
// the alpha): 32-bit pixels whose colours are premultiplied, as the RGB32 copy keeps them, or opaque.
bool readableAsIs(const QImage& picture)
{
    if (picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32_Premultiplied)
        return true;
    if (picture.format() != QImage::Format_ARGB32)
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
    const auto format = static_cast<AVPixelFormat>(frame->format);
    const AVPixFmtDescriptor* description = ffmpeg().av_pix_fmt_desc_get(format);
    if (!description || ffmpeg().av_frame_make_writable(frame) < 0)
        return false;
    // Bands start on rows that every plane has (whole chroma rows), at least kBandRows high.
    const bool unscaled = rgb.width() == frame->width && rgb.height() == frame->height;
    const int step = std::max(kBandRows, 1 << description->log2_chroma_h);
    const int bands = unscaled ? std::clamp(frame->height / step, 1, kMostBands) : 1;
    const int rowsPerBand = unscaled ? (frame->height / bands) / step * step : 0;
    scalers_.resize(static_cast<std::size_t>(bands));
    const auto convert = [&](int band) {
        const int first = band * rowsPerBand;
        const int sourceRows = unscaled ? (band + 1 == bands ? frame->height - first : rowsPerBand) : rgb.height();
        const int targetRows = unscaled ? sourceRows : frame->height;
        std::unique_ptr<SwsContext, Deleter>& scaler = scalers_[static_cast<std::size_t>(band)];
        scaler.reset(ffmpeg().sws_getCachedContext(scaler.release(), rgb.width(), sourceRows, AV_PIX_FMT_BGRA, frame->width,
                                                   targetRows, format, unscaled ? SWS_POINT : SWS_BICUBIC, nullptr, nullptr,
                                                   nullptr));
        if (!scaler)
            return false;
        const uint8_t* source[1] = {rgb.constScanLine(first)};
        const int stride[1] = {static_cast<int>(rgb.bytesPerLine())};
        uint8_t* target[AV_NUM_DATA_POINTERS] = {};
        for (int plane = 0; plane < AV_NUM_DATA_POINTERS && frame->data[plane]; ++plane) {
            const int shift = plane == 1 || plane == 2 ? description->log2_chroma_h : 0;
            target[plane] = frame->data[plane] + static_cast<std::ptrdiff_t>(first >> shift) * frame->linesize[plane];
        }
        return ffmpeg().sws_scale(scaler.get(), source, stride, 0, sourceRows, target, frame->linesize) == targetRows;
    };
    std::vector<std::future<bool>> others;
    for (int band = 1; band < bands; ++band)
        others.push_back(std::async(std::launch::async, convert, band));
    bool converted = convert(0);
    for (std::future<bool>& other : others)
        converted = other.get() && converted;
    return converted;
}

}  // namespace platform::media
