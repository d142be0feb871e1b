#include "platform/media/capture/capture_preview.h"

#include "platform/appkit/image_qt.h"
#include "platform/media/capture/capture_frame.h"
#include "platform/media/ffmpeg_library.h"
#include "platform/media/preview_picture.h"
#include "platform/media/video_frame_qt.h"

#include <QtGui/QImage>

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>

namespace platform::media {

namespace {

constexpr auto kPictureInterval = std::chrono::milliseconds(80);

AVSampleFormat packed(AVSampleFormat format)
{
    switch (format) {
    case AV_SAMPLE_FMT_U8P:
        return AV_SAMPLE_FMT_U8;
    case AV_SAMPLE_FMT_S16P:
        return AV_SAMPLE_FMT_S16;
    case AV_SAMPLE_FMT_S32P:
        return AV_SAMPLE_FMT_S32;
    case AV_SAMPLE_FMT_FLTP:
        return AV_SAMPLE_FMT_FLT;
    case AV_SAMPLE_FMT_DBLP:
        return AV_SAMPLE_FMT_DBL;
    default:
        return format;
    }
}

// Sample k of channel c as a value in [-1, 1].
double sampleAt(const AVFrame& frame, AVSampleFormat format, int channels, int channel, int k)
{
    const bool planar = packed(format) != format;
    const uint8_t* data = planar ? frame.extended_data[channel] : frame.extended_data[0];
    const int index = planar ? k : k * channels + channel;
    switch (packed(format)) {
    case AV_SAMPLE_FMT_U8:
        return (data[index] - 128) / 128.0;
    case AV_SAMPLE_FMT_S16:
        return reinterpret_cast<const int16_t*>(data)[index] / 32768.0;
    case AV_SAMPLE_FMT_S32:
        return reinterpret_cast<const int32_t*>(data)[index] / 2147483648.0;
    case AV_SAMPLE_FMT_FLT:
        return reinterpret_cast<const float*>(data)[index];
    case AV_SAMPLE_FMT_DBL:
        return reinterpret_cast<const double*>(data)[index];
    default:
        return 0;
    }
}

bool readable(AVSampleFormat format)
{
    switch (packed(format)) {
    case AV_SAMPLE_FMT_U8:
    case AV_SAMPLE_FMT_S16:
    case AV_SAMPLE_FMT_S32:
    case AV_SAMPLE_FMT_FLT:
    case AV_SAMPLE_FMT_DBL:
        return true;
    default:
        return false;
    }
}

}  // namespace

std::vector<float> CaptureAveragePowerLevels(const AVFrame& frame)
{
    const auto format = static_cast<AVSampleFormat>(frame.format);
    const int channels = std::min(frame.ch_layout.nb_channels, kCaptureMeterChannels);
    if (channels <= 0 || frame.nb_samples <= 0 || !frame.extended_data || !readable(format))
        return {};
    std::vector<float> levels(static_cast<size_t>(channels), kCaptureSilenceLevel);
    for (int channel = 0; channel < channels; ++channel) {
        double sum = 0;
        for (int k = 0; k < frame.nb_samples; ++k) {
            const double value = sampleAt(frame, format, frame.ch_layout.nb_channels, channel, k);
            sum += value * value;
        }
        const double mean = sum / frame.nb_samples;
        if (mean > 0)
            levels[static_cast<size_t>(channel)] = std::max(kCaptureSilenceLevel, static_cast<float>(10.0 * std::log10(mean)));
    }
    return levels;
}

std::vector<float> CaptureInterleavedSamples(const AVFrame& frame)
{
    const auto format = static_cast<AVSampleFormat>(frame.format);
    const int channels = frame.ch_layout.nb_channels;
    if (channels <= 0 || frame.nb_samples <= 0 || !frame.extended_data || !readable(format))
        return {};
    std::vector<float> samples;
    samples.reserve(static_cast<size_t>(channels) * static_cast<size_t>(frame.nb_samples));
    for (int k = 0; k < frame.nb_samples; ++k)
        for (int channel = 0; channel < channels; ++channel)
            samples.push_back(static_cast<float>(sampleAt(frame, format, channels, channel, k)));
    return samples;
}

std::vector<float> CaptureInterleavedSamples(const CaptureSample& sample)
{
    if (sample.mediaType != CaptureMediaType::Audio || !sample.frame || !sample.frame->frame)
        return {};
    return CaptureInterleavedSamples(*sample.frame->frame);
}

namespace {

// The sample's picture at its own size as 32-bit ARGB (alpha 255); a null image when it has none
// or cannot be converted.
QImage argbPicture(const CaptureSample& sample)
{
    if (sample.mediaType != CaptureMediaType::Video || !sample.frame || !sample.frame->frame)
        return {};
    const AVFrame& frame = *sample.frame->frame;
    if (frame.width <= 0 || frame.height <= 0 || frame.format < 0)
        return {};
    SwsContext* scaler = ffmpeg().sws_getContext(frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), frame.width,
                                                 frame.height, AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
    if (!scaler)
        return {};
    QImage picture = scalerImage(QSize(frame.width, frame.height), QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) {
        ffmpeg().sws_freeContext(scaler);
        return {};
    }
    uint8_t* planes[1] = {picture.bits()};
    const int strides[1] = {static_cast<int>(picture.bytesPerLine())};
    const int rows = ffmpeg().sws_scale(scaler, frame.data, frame.linesize, 0, frame.height, planes, strides);
    ffmpeg().sws_freeContext(scaler);
    return rows == frame.height ? picture : QImage();
}

}  // namespace

bool CaptureSampleIsBlack(const CaptureSample& sample)
{
    const QImage picture = argbPicture(sample);
    if (picture.isNull())
        return false;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        if (std::any_of(row, row + picture.width(), [](QRgb pixel) { return (pixel & 0xFFFFFF) != 0; }))
            return false;
    }
    return true;
}

CGImageRef NewCGImageFromCaptureSample(const CaptureSample& sample)
{
    if (sample.width > static_cast<SInt32>(kCGImageMaxSide) || sample.height > static_cast<SInt32>(kCGImageMaxSide))
        return nullptr;
    QImage picture = argbPicture(sample);
    return picture.isNull() ? nullptr : new CGImage(std::move(picture));
}

CapturePreview::CapturePreview() : pictures_(std::make_unique<PreviewPictureMaker>()) {}
CapturePreview::~CapturePreview() = default;

void CapturePreview::setPictureHandler(PictureHandler handler)
{
    std::lock_guard lock(mutex_);
    onPicture_ = std::move(handler);
}

void CapturePreview::take(const CaptureSample& sample)
{
    const AVFrame* frame = sample.frame ? sample.frame->frame : nullptr;
    if (!frame)
        return;
    if (sample.mediaType == CaptureMediaType::Audio) {
        std::vector<float> levels = CaptureAveragePowerLevels(*frame);
        std::lock_guard lock(mutex_);
        levels_ = std::move(levels);
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(mutex_);
        if (!onPicture_ || now - lastPicture_ < kPictureInterval)
            return;
    }
    lastPicture_ = now;
    const QImage picture = pictures_->picture(*frame);
    std::lock_guard lock(mutex_);
    if (!picture.isNull() && onPicture_)
        onPicture_(picture);
}

std::vector<float> CapturePreview::averagePowerLevels() const
{
    std::lock_guard lock(mutex_);
    return levels_;
}

void CapturePreview::reset()
{
    std::lock_guard lock(mutex_);
    levels_.clear();
}

}  // namespace platform::media
