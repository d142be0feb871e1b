// Export settings as atoms: written and read back, refused when a value is unknown or out of range,
// and turned into the encoders' settings.
#include "platform/media/atom_container.h"
#include "platform/media/export/export_settings.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::media;

constexpr UInt32 code(const char (&text)[5])
{
    return (UInt32(UInt8(text[0])) << 24) | (UInt32(UInt8(text[1])) << 16) | (UInt32(UInt8(text[2])) << 8) | UInt8(text[3]);
}

std::vector<UInt8> bigEndian(UInt32 value)
{
    return {UInt8(value >> 24), UInt8(value >> 16), UInt8(value >> 8), UInt8(value)};
}

std::optional<MovieExportSettings> read(const std::vector<UInt8>& bytes)
{
    return MovieExportSettingsFromAtoms(bytes.data(), bytes.size());
}

// A container with one group holding one atom of that data.
std::vector<UInt8> oneValue(const char (&group)[5], const char (&type)[5], const std::vector<UInt8>& data)
{
    QTAtomContainer container;
    QTAtom parent = container.insertChild(kParentAtomIsContainer, code(group), 1, std::nullopt);
    container.insertChild(parent, code(type), 1, data);
    return container.bytes();
}

MovieExportSettings motionJpeg()
{
    MovieExportSettings settings;
    settings.videoCodec = code("jpeg");
    settings.spatialQuality = codecHighQuality;
    settings.frameRate = 12.5;
    settings.width = 320;
    settings.height = 180;
    settings.keyFrameRate = 12;
    settings.soundCodec = code("lpcm");
    settings.sampleRate = 22050;
    settings.channels = 1;
    return settings;
}

TEST(ExportSettings, WrittenSettingsReadBackTheSame)
{
    MovieExportSettings h264;
    h264.videoCodec = code("avc1");
    h264.spatialQuality = codecMinQuality;   // 0, yet present
    h264.dataRate = 2000000;
    h264.soundCodec = code("aac ");
    h264.soundBitRate = 96000;
    MovieExportSettings soundOnly;
    soundOnly.sampleRate = 48000;
    for (const MovieExportSettings& settings : {MovieExportSettings{}, motionJpeg(), h264, soundOnly}) {
        std::vector<UInt8> bytes = MovieExportSettingsToAtoms(settings);
        EXPECT_EQ(read(bytes), settings);
    }
    // Other steps' atoms beside the groups are passed over; empty bytes are the defaults.
    std::optional<QTAtomContainer> container = QTAtomContainer::fromBytes(
        MovieExportSettingsToAtoms(motionJpeg()).data(), MovieExportSettingsToAtoms(motionJpeg()).size());
    ASSERT_TRUE(container);
    QTAtom save = container->insertChild(kParentAtomIsContainer, code("save"), 1, std::nullopt);
    container->insertChild(save, code("fast"), 1, std::vector<UInt8>{1});
    EXPECT_EQ(read(container->bytes()), motionJpeg());
    EXPECT_EQ(read({}), MovieExportSettings{});
}

TEST(ExportSettings, UnknownOrOutOfRangeValuesAreRefused)
{
    struct Case {
        const char* what;
        std::vector<UInt8> bytes;
    };
    QTAtomContainer leafGroup;
    leafGroup.insertChild(kParentAtomIsContainer, code("vide"), 1, bigEndian(1));
    const Case cases[] = {
        {"an unknown picture codec", oneValue("vide", "cdec", bigEndian(code("xyzw")))},
        {"an unknown sound codec", oneValue("soun", "cdec", bigEndian(code("mp3 ")))},
        {"a quality above lossless", oneValue("vide", "qual", bigEndian(codecLosslessQuality + 1))},
        {"a frame rate of 1000", oneValue("vide", "fps ", bigEndian(1000u << 16))},
        {"a width of 9000", oneValue("vide", "wdth", bigEndian(9000))},
        {"a height of 1", oneValue("vide", "hght", bigEndian(1))},
        {"three channels", oneValue("soun", "chan", bigEndian(3))},
        {"a sample rate of 100", oneValue("soun", "srat", bigEndian(100))},
        {"a value of two bytes", oneValue("vide", "wdth", {1, 64})},
        {"an unknown atom in a group", oneValue("vide", "gama", bigEndian(1))},
        {"a group with data", leafGroup.bytes()},
        {"no container", {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(read(c.bytes)) << c.what;
}

TEST(ExportSettings, EncoderSettingsFollowTheCodec)
{
    ExportSettings jpeg = EncoderSettingsOf(motionJpeg());
    EXPECT_EQ(jpeg.videoCodec, VideoCodec::motionJpeg);
    EXPECT_EQ(jpeg.quality, 4);   // quantiser of high quality
    EXPECT_EQ(std::pair(jpeg.width, jpeg.height), std::pair(320, 180));
    EXPECT_EQ(jpeg.frameRate, 12.5);
    EXPECT_EQ(jpeg.keyFrameInterval, 12);
    EXPECT_EQ(jpeg.soundCodec, SoundCodec::pcm);
    EXPECT_EQ(std::pair(jpeg.sampleRate, jpeg.channels), std::pair(22050, 1));

    struct Case {
        OSType codec;
        std::optional<UInt32> quality;
        int expected;   // libx264 rate factor or quantiser
    };
    const Case cases[] = {
        {0, std::nullopt, 20},   // today's default
        {code("avc1"), codecNormalQuality, 23},
        {code("avc1"), codecLosslessQuality, 0},
        {code("avc1"), codecMinQuality, 40},
        {code("mp4v"), std::nullopt, 8},   // normal quality
        {code("mp4v"), codecMaxQuality, 2},
    };
    for (const Case& c : cases) {
        MovieExportSettings settings;
        settings.videoCodec = c.codec;
        settings.spatialQuality = c.quality;
        EXPECT_EQ(EncoderSettingsOf(settings).quality, c.expected) << c.codec << " " << c.quality.value_or(9999);
    }
    // Odd sizes are made even; absent sound settings keep the defaults.
    MovieExportSettings odd;
    odd.width = 321;
    ExportSettings made = EncoderSettingsOf(odd);
    EXPECT_EQ(made.width, 320);
    EXPECT_EQ(made.videoCodec, VideoCodec::source);
    EXPECT_EQ(made.soundCodec, SoundCodec::source);
    EXPECT_EQ(made.soundBitRate, 128000);
}

}  // namespace
