// The names and facts of capture formats and frame rates that the capture windows show.
#include "capture/capture_format_names.h"

#include <gtest/gtest.h>

namespace {

using platform::media::CaptureDeviceFormat;
using platform::media::CaptureFrameRate;

CaptureDeviceFormat video(const char* code, const char* description, SInt32 width, SInt32 height, SInt32 fields = 0)
{
    CaptureDeviceFormat format;
    format.pixelFormat = code;
    format.description = description;
    format.width = width;
    format.height = height;
    format.fieldCount = fields;
    return format;
}

CaptureDeviceFormat sound(const char* sampleFormat, SInt32 rate, SInt32 channels, const char* layout)
{
    CaptureDeviceFormat format;
    format.pixelFormat = sampleFormat;
    format.sampleRate = rate;
    format.channels = channels;
    format.channelLayout = layout;
    return format;
}

CaptureDeviceFormat muxed(const char* kind)
{
    CaptureDeviceFormat format;
    format.pixelFormat = kind;
    format.muxed = true;
    return format;
}

struct NamedFormat {
    const char* what;
    CaptureDeviceFormat format;
    std::string name;
    bool interlaced;
};

TEST(CaptureFormatNamesTest, FormatsAreNamedByTheirKind)
{
    const NamedFormat cases[] = {
        {"video, the driver's description", video("HDV", "HDV 1080i", 1920, 1080, 2), "HDV 1080i, 1920 x 1080", true},
        {"video without a description", video("YUYV", "", 640, 480, 1), "YUYV, 640 x 480", false},
        {"video without a field count", video("MJPG", "Motion-JPEG", 1280, 720), "Motion-JPEG, 1280 x 720", false},
        {"sound with a named layout", sound("fltp", 48000, 2, "stereo"), "fltp, 48000 Hz, stereo", false},
        {"sound without a layout name", sound("s16", 44100, 2, ""), "s16, 44100 Hz, 2 channels", false},
        {"one channel", sound("s16", 8000, 1, ""), "s16, 8000 Hz, 1 channel", false},
        {"sound without a stream description", sound("s16", 0, 2, "stereo"), "", false},
        {"sound without a sample format", sound("", 48000, 2, "stereo"), "", false},
        {"DV", muxed("dv  "), "DV stream", true},
        {"MPEG-1 system", muxed("mp1s"), "MPEG-1 System stream", true},
        {"MPEG-2 program", muxed("mp2p"), "MPEG-2 Program stream", true},
        {"MPEG-2 transport", muxed("mp2t"), "MPEG-2 Transport stream", true},
        {"another multiplexed kind", muxed("abcd"), "abcd", true},
        {"nothing known", CaptureDeviceFormat{}, "", false},
    };
    for (const NamedFormat& each : cases) {
        SCOPED_TRACE(each.what);
        EXPECT_EQ(localizedName(each.format), each.name);
        EXPECT_EQ(isInterlacedVideoFeed(each.format), each.interlaced);
    }
}

TEST(CaptureFormatNamesTest, SizesRatesAndChannelsBelongToTheirMediaType)
{
    const CaptureDeviceFormat picture = video("MJPG", "Motion-JPEG", 1280, 720);
    EXPECT_EQ(videoSize(picture).width, 1280);
    EXPECT_EQ(videoSize(picture).height, 720);
    EXPECT_EQ(audioSampleRate(picture), 0);
    EXPECT_EQ(audioChannels(picture), 0u);

    const CaptureDeviceFormat stereo = sound("fltp", 48000, 2, "stereo");
    EXPECT_EQ(videoSize(stereo).width, 0);
    EXPECT_EQ(audioSampleRate(stereo), 48000);
    EXPECT_EQ(audioChannels(stereo), 2u);

    CaptureDeviceFormat dv = muxed("dv  ");
    dv.width = 720;
    dv.height = 576;
    dv.sampleRate = 48000;
    EXPECT_EQ(videoSize(dv).width, 0);
    EXPECT_EQ(audioSampleRate(dv), 0);
}

TEST(CaptureFormatNamesTest, FrameRatesAreNamedWithTwoDecimals)
{
    const std::pair<CaptureFrameRate, const char*> cases[] = {
        {{25, 1}, "25.00"}, {{30000, 1001}, "29.97"}, {{60000, 1001}, "59.94"}, {{15, 2}, "7.50"}, {{30, 0}, "0.00"},
    };
    for (const auto& [rate, name] : cases)
        EXPECT_EQ(localizedName(rate), name) << rate.num << "/" << rate.den;
}

TEST(CaptureFormatNamesTest, TheTestCameraNamesItsPictureAndSoundFormats)
{
    const auto formats = platform::media::CaptureDeviceFormats(platform::media::TestCameraSource(160, 120, 25));
    ASSERT_EQ(formats.size(), 2u);
    EXPECT_EQ(localizedName(formats[0]).substr(localizedName(formats[0]).find(", ")), ", 160 x 120");
    EXPECT_FALSE(isInterlacedVideoFeed(formats[0]));
    EXPECT_EQ(audioSampleRate(formats[1]), 48000);
    EXPECT_NE(localizedName(formats[1]).find("48000 Hz"), std::string::npos) << localizedName(formats[1]);
}

}  // namespace
