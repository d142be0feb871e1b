#include "capture/capture_format_names.h"

#include "core/text/translation.h"
#include "platform/cf/string.h"

#include <array>
#include <cstdio>

using platform::media::CaptureDeviceFormat;
using platform::media::CaptureFrameRate;

namespace {

enum class FormatMediaType { Video, Audio, Muxed, Other };

FormatMediaType mediaType(const CaptureDeviceFormat& format)
{
    if (format.muxed)
        return FormatMediaType::Muxed;
    if (format.width > 0 && format.height > 0)
        return FormatMediaType::Video;
    if (format.sampleRate > 0 || format.channels > 0)
        return FormatMediaType::Audio;
    return FormatMediaType::Other;
}

// The name of a sound stream, as the sound layer words it: the sample format, the rate and, when
// channels is above 0, the channel count. Empty without a sample format.
std::string soundFormatName(const CaptureDeviceFormat& format, SInt32 channels)
{
    if (format.pixelFormat.empty())
        return {};
    std::string name = format.pixelFormat + ", " + std::to_string(format.sampleRate) + " Hz";
    if (channels == 1)
        name += ", 1 channel";
    else if (channels > 1)
        name += ", " + std::to_string(channels) + " channels";
    return name;
}

std::string audioName(const CaptureDeviceFormat& format)
{
    if (format.sampleRate <= 0)
        return {};   // no stream description
    const std::string& layout = format.channelLayout;
    const std::string name = soundFormatName(format, layout.empty() ? format.channels : 0);
    if (name.empty())
        return {};
    return layout.empty() ? name : name + ", " + layout;
}

std::string muxedName(const CaptureDeviceFormat& format)
{
    struct Kind {
        const char* code;
        CFStringRef name;
    };
    static const std::array<Kind, 4> kinds{{{"dv  ", CFSTR("DV stream")},
                                            {"mp1s", CFSTR("MPEG-1 System stream")},
                                            {"mp2p", CFSTR("MPEG-2 Program stream")},
                                            {"mp2t", CFSTR("MPEG-2 Transport stream")}}};
    for (const Kind& kind : kinds)
        if (format.pixelFormat == kind.code)
            return CFStringToUTF8(KQTranslate(kind.name, CFSTR("video streaming codec")));
    return format.pixelFormat;
}

}  // namespace

NSSize videoSize(const CaptureDeviceFormat& format)
{
    if (mediaType(format) != FormatMediaType::Video)
        return NSSize{0, 0};
    return NSSize{static_cast<CGFloat>(format.width), static_cast<CGFloat>(format.height)};
}

double audioSampleRate(const CaptureDeviceFormat& format)
{
    return mediaType(format) == FormatMediaType::Audio ? format.sampleRate : 0.0;
}

UInt32 audioChannels(const CaptureDeviceFormat& format)
{
    return mediaType(format) == FormatMediaType::Audio && format.channels > 0 ? static_cast<UInt32>(format.channels) : 0;
}

bool isInterlacedVideoFeed(const CaptureDeviceFormat& format)
{
    switch (mediaType(format)) {
    case FormatMediaType::Muxed:
        return true;
    case FormatMediaType::Video:
        return format.fieldCount != 0 && format.fieldCount != 1;
    default:
        return false;
    }
}

std::string localizedName(const CaptureDeviceFormat& format)
{
    switch (mediaType(format)) {
    case FormatMediaType::Video: {
        const std::string& name = format.description.empty() ? format.pixelFormat : format.description;
        return name + ", " + std::to_string(format.width) + " x " + std::to_string(format.height);
    }
    case FormatMediaType::Audio:
        return audioName(format);
    case FormatMediaType::Muxed:
        return muxedName(format);
    case FormatMediaType::Other:
        break;
    }
    return {};
}

std::string localizedName(CaptureFrameRate rate)
{
    const double perSecond = rate.den > 0 ? static_cast<double>(rate.num) / rate.den : 0.0;
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%0.2f", perSecond);
    return text.data();
}
