// The audio codec catalogue over scripted encoder answers, and over this machine's FFmpeg.
#include "capture/export_audio.h"
#include "capture/recorder_manager.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using platform::media::AudioChannelLayoutRecord;
using platform::media::AudioRateRange;
using platform::media::fourCharacterID;
using platform::media::kAnyNumberOfChannels;

const UInt32 kAAC = fourCharacterID("aac ");
const UInt32 kMP3 = fourCharacterID(".mp3");
const UInt32 kLPCM = fourCharacterID("lpcm");
const UInt32 kStereo = 101u << 16 | 2;

// Answers as scripted; a format without a script fails every question.
struct ScriptedQueries final : platform::media::AudioEncoderQueries {
    std::optional<std::vector<std::uint32_t>> ids;
    std::map<std::uint32_t, std::vector<AudioRateRange>> sampleRates, bitRates;
    std::map<std::uint32_t, std::vector<std::uint32_t>> channels, layoutTags;

    std::optional<std::vector<std::uint32_t>> encodeFormatIDs() const override { return ids; }
    template <typename Map>
    static std::optional<typename Map::mapped_type> lookUp(const Map& map, std::uint32_t key)
    {
        const auto found = map.find(key);
        return found == map.end() ? std::nullopt : std::optional(found->second);
    }
    std::optional<std::vector<AudioRateRange>> encodeSampleRates(std::uint32_t id) const override { return lookUp(sampleRates, id); }
    std::optional<std::vector<std::uint32_t>> encodeChannelCounts(std::uint32_t id) const override { return lookUp(channels, id); }
    std::optional<std::vector<AudioRateRange>> encodeBitRates(std::uint32_t id) const override { return lookUp(bitRates, id); }
    std::optional<std::vector<std::uint32_t>> encodeChannelLayoutTags(std::uint32_t id, std::uint32_t) const override
    {
        return lookUp(layoutTags, id);
    }
    std::optional<AudioChannelLayoutRecord> channelLayoutForTag(std::uint32_t tag) const override
    {
        if (tag == 0xDEAD)
            return std::nullopt;
        return AudioChannelLayoutRecord{tag, tag & 0xFFFF, {std::uint8_t(tag >> 16), std::uint8_t(tag)}};
    }
    std::optional<std::string> channelLayoutName(std::uint32_t tag) const override
    {
        return tag == (102u << 16 | 2) ? std::nullopt : std::optional("layout " + std::to_string(tag >> 16));
    }
};

TEST(ExportAudioTest, CatalogueHoldsThirtyFourFormatsInOrder)
{
    const auto& codecs = ZBExportAudio::allAudioCodecs();
    ASSERT_EQ(codecs.size(), 34u);
    EXPECT_EQ(codecs[0].formatID, 0);
    EXPECT_EQ(codecs[0].description, "Uncompressed: Raw audio feed");
    EXPECT_EQ(codecs[5].formatID, 0x61616320);
    EXPECT_EQ(codecs[11].description, "\u00B5Law 2:1");
    EXPECT_EQ(codecs[31].formatID, 0x6D730011);
    EXPECT_EQ(codecs[33].description, "AES3-2003");
}

TEST(ExportAudioTest, AvailableCodecsFollowTheCatalogueAndNeverTakeUncompressed)
{
    ScriptedQueries queries;
    queries.ids = {{kMP3, 0, kAAC, fourCharacterID("zzzz")}};
    queries.sampleRates[kAAC] = {{44100, 44100}, {0, 0}};
    queries.channels[kAAC] = {1, 2};
    queries.bitRates[kAAC] = {{64000, 64000}, {0, 0}};
    const ZBExportAudio audio(queries);

    const auto& codecs = audio.availableAudioCodecs();
    ASSERT_EQ(codecs.size(), 2u);
    EXPECT_EQ(UInt32(codecs[0].formatID), kAAC);
    EXPECT_EQ(UInt32(codecs[1].formatID), kMP3);
    ASSERT_TRUE(codecs[0].sampleRanges && codecs[0].channels && codecs[0].encodeBitRates);
    ASSERT_EQ(codecs[0].sampleRanges->size(), 1u);
    EXPECT_EQ((*codecs[0].sampleRanges)[0].description, "44.100 kHz");
    EXPECT_EQ((*codecs[0].channels)[0].description, "1 channel");
    EXPECT_EQ((*codecs[0].channels)[1].description, "2 channels");
    ASSERT_EQ(codecs[0].encodeBitRates->size(), 1u);
    EXPECT_EQ((*codecs[0].encodeBitRates)[0].description, "64.000 kbits/sec");
    EXPECT_FALSE(codecs[1].sampleRanges || codecs[1].channels || codecs[1].encodeBitRates);
    EXPECT_EQ(audio.audioCodecInformationForCodec(0), nullptr);
}

TEST(ExportAudioTest, BestChannelCountPrefersTheDevicesOwnThenTheSmallestAbove)
{
    struct Case {
        std::vector<std::uint32_t> offered;
        UInt32 device;
        UInt32 best;
    };
    const Case cases[] = {
        {{1, 2, 6}, 2, 2}, {{1, 6}, 2, 6}, {{1}, 2, 1}, {{8, 6, 1}, 2, 6}, {{8, 1}, 2, 8},
        {{1, 4}, 6, 4}, {{kAnyNumberOfChannels}, 2, 2},
    };
    for (const Case& c : cases) {
        ScriptedQueries queries;
        queries.ids = {{kAAC}};
        queries.channels[kAAC] = c.offered;
        EXPECT_EQ(ZBExportAudio(queries).bestNumberOfChannelsWithCodec(kAAC, c.device), c.best) << c.offered.size();
    }
    ScriptedQueries none;
    none.ids = {{kAAC}};
    EXPECT_EQ(ZBExportAudio(none).bestNumberOfChannelsWithCodec(kMP3, 2), 0u);
}

TEST(ExportAudioTest, BestBitRateTakesAnOfferWithinOneBitElseTheNearest)
{
    ScriptedQueries queries;
    queries.ids = {{kAAC, kMP3}};
    queries.bitRates[kAAC] = {{96000, 96000}, {128000, 128000}, {160000, 160000}};
    queries.bitRates[kMP3] = {};
    const ZBExportAudio audio(queries);
    const std::pair<double, double> cases[] = {
        {128000.5, 128000}, {127999, 128000}, {140000, 128000}, {150000, 160000},
        {144000, 128000}, {10, 96000}, {1e9, 160000},
    };
    for (const auto& [wanted, best] : cases)
        EXPECT_EQ(audio.bestAudioEncodeBitRateWithCodec(kAAC, wanted), best) << wanted;
    EXPECT_EQ(audio.bestAudioEncodeBitRateWithCodec(kMP3, 128000), 0);
    EXPECT_EQ(audio.bestAudioEncodeBitRateWithCodec(kLPCM, 128000), 0);
    EXPECT_FALSE(audio.availableAudioEncodeBitRatesForCodec(kLPCM));
}

TEST(ExportAudioTest, ChannelLayoutsAreListedOnceEachAndOnlyWithTheWantedCount)
{
    ScriptedQueries queries;
    queries.layoutTags[kAAC] = {kStereo, 100u << 16 | 1, kStereo, 0xDEAD, 102u << 16 | 2, 103u << 16 | 2};
    const ZBExportAudio audio(queries);
    const auto layouts = audio.availableAudioEncodeChannelLayoutsWithFormat(kAAC, 2);
    ASSERT_TRUE(layouts);
    ASSERT_EQ(layouts->size(), 2u);
    EXPECT_EQ((*layouts)[0].AudioChannelLayoutTag, kStereo);
    EXPECT_EQ((*layouts)[0].description, "layout 101");
    EXPECT_EQ((*layouts)[1].AudioChannelLayoutTag, 103u << 16 | 2);
    EXPECT_EQ(audio.bestAudioEncodeChannelLayoutsWithCodec(kAAC, 2), (std::vector<std::uint8_t>{101, 2}));
    EXPECT_FALSE(audio.bestAudioEncodeChannelLayoutsWithCodec(kMP3, 2));
}

TEST(ExportAudioTest, ValueListsOfferTheirChoicesInOrder)
{
    ASSERT_EQ(ZBExportAudio::linearPCMBitDepths().size(), 4u);
    EXPECT_EQ(ZBExportAudio::linearPCMBitDepths()[2].value, 24);
    EXPECT_EQ(ZBExportAudio::linearPCMBitDepths()[2].description, "24 bit");
    EXPECT_TRUE(ZBExportAudio::linearPCMBigEndians()[0].value);
    EXPECT_EQ(ZBExportAudio::linearPCMIsFloat()[1].description, "Integer");
    EXPECT_EQ(ZBExportAudio::encoderAudioQualities().back().value, 127);
}

TEST(ExportAudioTest, ThisMachineEncodesStereoAacAt128kWithAStereoLayout)
{
    const ZBExportAudio& audio = ZBExportAudio::defaultManager();
    ASSERT_NE(audio.audioCodecInformationForCodec(kAAC), nullptr);
    EXPECT_EQ(audio.bestNumberOfChannelsWithCodec(kAAC, 2), 2u);
    EXPECT_EQ(audio.bestAudioEncodeBitRateWithCodec(kAAC, 128000), 128000);
    const auto layout = audio.bestAudioEncodeChannelLayoutsWithCodec(kAAC, 2);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->size(), 12u + 2 * 20u);
    EXPECT_EQ(audio.bestNumberOfChannelsWithCodec(kLPCM, 5), 5u);  // PCM takes any count
    EXPECT_EQ(audio.audioCodecInformationForCodec(fourCharacterID("aach")), nullptr);
}

TEST(RecorderAudioSettingsTest, SettingsAreFittedToWhatTheirEncoderAccepts)
{
    ScriptedQueries queries;
    queries.ids = {{kAAC, kMP3}};
    queries.channels[kAAC] = {1, 2, 6};
    queries.channels[kMP3] = {1, 2};
    queries.bitRates[kAAC] = {{64000, 64000}, {128000, 128000}, {160000, 160000}, {320000, 320000}};
    queries.bitRates[kMP3] = {{96000, 96000}, {192000, 192000}};
    queries.layoutTags[kAAC] = {kStereo, 121u << 16 | 6};
    const ZBExportAudio audio(queries);
    const std::vector<std::uint8_t> stereo{101, 2}, surround{121, 6};

    struct Case {
        const char* name;
        ZBRecorderAudioSettings settings;
        UInt32 sampleChannels;
        ZBRecorderAudioSettings fixed;
    };
    const Case cases[] = {
        {"nothing given", {}, 0, {kAAC, 0, 2, 128000, {}, stereo, {}}},
        {"the sample settings' channels", {.encoderAudioQuality = 96}, 6, {kAAC, 0, 6, 320000, {}, surround, {}}},
        {"per channel", {kMP3, 48000, 1, 0, 96000, stereo, {}}, 2, {kMP3, 48000, 1, 96000, {}, {}, {}}},
        {"the total first", {kAAC, 0, 2, 150000, 10, {}, {}}, 0, {kAAC, 0, 2, 160000, {}, stereo, {}}},
        {"not encodable", {fourCharacterID("zzzz"), 0, 3, 0, {}, stereo, 64}, 0,
         {fourCharacterID("zzzz"), 0, 3, 0, {}, {}, {}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fixedAudioSettings(c.settings, c.sampleChannels, audio), c.fixed) << c.name;
}

}  // namespace
