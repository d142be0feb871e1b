#include "platform/media/capture/capture_formats.h"

#include "platform/media/capture/capture_library.h"
#include "platform/media/ffmpeg_library.h"

#include <cerrno>

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform::media {

namespace {

// Caps on what a driver may list, so that a faulty one cannot keep the loop going.
constexpr __u32 kMostFormats = 256;
constexpr __u32 kMostSizes = 256;
constexpr __u32 kMostRates = 64;

int deviceControl(int fd, unsigned long request, void* argument)
{
    int result;
    do
        result = ::ioctl(fd, request, argument);
    while (result < 0 && errno == EINTR);
    return result;
}

std::string fourCharacterCode(__u32 code)
{
    std::string text;
    for (int shift = 0; shift < 32; shift += 8) {
        const char c = static_cast<char>((code >> shift) & 0xff);
        if (c != ' ' && c != '\0')
            text += (c >= 0x20 && c < 0x7f) ? c : '?';
    }
    return text;
}

std::vector<CaptureFrameRate> frameRates(int fd, __u32 pixelFormat, __u32 width, __u32 height)
{
    std::vector<CaptureFrameRate> rates;
    v4l2_frmivalenum interval{};
    interval.pixel_format = pixelFormat;
    interval.width = width;
    interval.height = height;
    for (interval.index = 0; interval.index < kMostRates && deviceControl(fd, VIDIOC_ENUM_FRAMEINTERVALS, &interval) == 0;
         ++interval.index) {
        // A stepwise or continuous range is given by its fastest rate.
        const v4l2_fract& period = interval.type == V4L2_FRMIVAL_TYPE_DISCRETE ? interval.discrete : interval.stepwise.min;
        if (period.numerator > 0 && period.denominator > 0)
            rates.push_back({static_cast<SInt32>(period.denominator), static_cast<SInt32>(period.numerator)});
        if (interval.type != V4L2_FRMIVAL_TYPE_DISCRETE)
            break;
    }
    return rates;
}

// The kind of a multiplexed stream that the driver delivers; empty for a format of pictures alone.
std::string muxedKind(int fd, __u32 pixelFormat)
{
    if (pixelFormat == V4L2_PIX_FMT_DV)
        return "dv  ";
    if (pixelFormat != V4L2_PIX_FMT_MPEG)
        return {};
    v4l2_control control{};
    control.id = V4L2_CID_MPEG_STREAM_TYPE;
    if (deviceControl(fd, VIDIOC_G_CTRL, &control) != 0)
        return "MPEG";
    switch (control.value) {
    case V4L2_MPEG_STREAM_TYPE_MPEG2_TS:
        return "mp2t";
    case V4L2_MPEG_STREAM_TYPE_MPEG1_SS:
    case V4L2_MPEG_STREAM_TYPE_MPEG1_VCD:
        return "mp1s";
    default:
        return "mp2p";
    }
}

SInt32 fieldCount(AVFieldOrder order)
{
    switch (order) {
    case AV_FIELD_PROGRESSIVE:
        return 1;
    case AV_FIELD_UNKNOWN:
        return 0;
    default:
        return 2;
    }
}

std::string channelLayoutName(const AVChannelLayout& layout)
{
    if (layout.order != AV_CHANNEL_ORDER_NATIVE)
        return {};
    char name[64] = {};
    return ffmpeg().av_channel_layout_describe(&layout, name, sizeof name) > 0 ? std::string(name) : std::string();
}

std::vector<CaptureDeviceFormat> videoDeviceFormats(const std::string& path)
{
    std::vector<CaptureDeviceFormat> formats;
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return formats;
    v4l2_fmtdesc description{};
    description.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    for (description.index = 0; description.index < kMostFormats && deviceControl(fd, VIDIOC_ENUM_FMT, &description) == 0;
         ++description.index) {
        v4l2_frmsizeenum size{};
        size.pixel_format = description.pixelformat;
        for (size.index = 0; size.index < kMostSizes && deviceControl(fd, VIDIOC_ENUM_FRAMESIZES, &size) == 0; ++size.index) {
            // A stepwise or continuous range is given by its largest size.
            const bool discrete = size.type == V4L2_FRMSIZE_TYPE_DISCRETE;
            const __u32 width = discrete ? size.discrete.width : size.stepwise.max_width;
            const __u32 height = discrete ? size.discrete.height : size.stepwise.max_height;
            CaptureDeviceFormat format;
            const std::string kind = muxedKind(fd, description.pixelformat);
            format.muxed = !kind.empty();
            format.pixelFormat = format.muxed ? kind : fourCharacterCode(description.pixelformat);
            format.description.assign(reinterpret_cast<const char*>(description.description),
                                      strnlen(reinterpret_cast<const char*>(description.description), sizeof description.description));
            format.width = static_cast<SInt32>(width);
            format.height = static_cast<SInt32>(height);
            format.frameRates = frameRates(fd, description.pixelformat, width, height);
            formats.push_back(std::move(format));
            if (!discrete)
                break;
        }
    }
    ::close(fd);
    return formats;
}

// The formats of the streams of a source as libavformat opens it.
std::vector<CaptureDeviceFormat> openedSourceFormats(const CaptureSource& source)
{
    std::vector<CaptureDeviceFormat> formats;
    const CaptureSourceHandle input = openCaptureSource(source, nullptr);
    if (!input)
        return formats;
    const AVFormatContext* opened = input.get();
    for (unsigned i = 0; i < opened->nb_streams; ++i) {
        const AVStream* stream = opened->streams[i];
        const AVCodecParameters* parameters = stream->codecpar;
        CaptureDeviceFormat format;
        if (parameters->codec_type == AVMEDIA_TYPE_VIDEO) {
            const char* name = ffmpeg().av_get_pix_fmt_name(static_cast<AVPixelFormat>(parameters->format));
            format.pixelFormat = name ? name : "";
            format.width = parameters->width;
            format.height = parameters->height;
            format.fieldCount = fieldCount(parameters->field_order);
            const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
            if (rate.num > 0 && rate.den > 0)
                format.frameRates.push_back({rate.num, rate.den});
        } else if (parameters->codec_type == AVMEDIA_TYPE_AUDIO) {
            const char* name = ffmpeg().av_get_sample_fmt_name(static_cast<AVSampleFormat>(parameters->format));
            format.pixelFormat = name ? name : "";
            format.sampleRate = parameters->sample_rate;
            format.channels = parameters->ch_layout.nb_channels;
            format.channelLayout = channelLayoutName(parameters->ch_layout);
        } else {
            continue;
        }
        formats.push_back(std::move(format));
    }
    return formats;
}

}  // namespace

std::vector<CaptureDeviceFormat> CaptureDeviceFormats(const CaptureSource& source)
{
    if (source.format == "video4linux2" || source.format == "v4l2")
        return videoDeviceFormats(source.device);
    return openedSourceFormats(source);
}

}  // namespace platform::media
