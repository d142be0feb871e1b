#include "capture/export_audio.h"

#include "core/text/translation.h"
#include "platform/cf/string.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

namespace {

using platform::media::AudioRateRange;
using platform::media::fourCharacterID;

void logCatalogue(const std::string& text)
{
    std::cerr << text << '\n';
}

void logQueryFailure(const char* operation)
{
    logCatalogue(std::string("ERROR ") + operation + ": the audio encoders could not be asked");
}

std::string formatted(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

ZBExportAudioRate rateEntry(const AudioRateRange& range, const char* format)
{
    const double average = (range.minimum + range.maximum) * 0.5;
    return {range.minimum, range.maximum, average, formatted(format, average / 1000)};
}

std::string channelDescription(UInt32 count)
{
    return count <= 1 ? "1 channel" : std::to_string(count) + " channels";
}

std::string translated(CFStringRef english)
{
    return CFStringToUTF8(KQTranslate(english, CFSTR("")));
}

}  // namespace

ZBExportAudio::ZBExportAudio(const platform::media::AudioEncoderQueries& queries) : queries_(queries) {}

ZBExportAudio& ZBExportAudio::defaultManager()
{
    static ZBExportAudio manager(platform::media::ffmpegAudioEncoderQueries());
    return manager;
}

const std::vector<ZBExportAudioCodec>& ZBExportAudio::allAudioCodecs()
{
    static const std::vector<ZBExportAudioCodec> codecs = [] {
        const std::pair<UInt32, const char*> entries[] = {
            {ZBExportAudioUncompressed, "Uncompressed: Raw audio feed"},
            {fourCharacterID("lpcm"), "Linear PCM"},
            {fourCharacterID("ac-3"), "AC-3"},
            {fourCharacterID("cac3"), "AC-3 packaged for IEC 60958"},
            {fourCharacterID("ima4"), "Apples implementation of IMA 4:1 ADPCM"},
            {fourCharacterID("aac "), "MPEG-4 Low Complexity AAC"},
            {fourCharacterID("celp"), "MPEG-4 CELP"},
            {fourCharacterID("hvxc"), "MPEG-4 HVXC"},
            {fourCharacterID("twvq"), "MPEG-4 TwinVQ"},
            {fourCharacterID("MAC3"), "MACE 3:1"},
            {fourCharacterID("MAC6"), "MACE 6:1"},
            {fourCharacterID("ulaw"), "\u00B5Law 2:1"},
            {fourCharacterID("alaw"), "aLaw 2:1"},
            {fourCharacterID("QDMC"), "QDesign music"},
            {fourCharacterID("QDM2"), "QDesign2 music"},
            {fourCharacterID("Qclp"), "QUALCOMM PureVoice"},
            {fourCharacterID(".mp1"), "MPEG-1/2, Layer 1"},
            {fourCharacterID(".mp2"), "MPEG-1/2, Layer 2"},
            {fourCharacterID(".mp3"), "MPEG-1/2, Layer 3"},
            {fourCharacterID("midi"), "MIDI stream"},
            {fourCharacterID("apvs"), "AudioUnit stream"},
            {fourCharacterID("alac"), "Apple Lossless"},
            {fourCharacterID("aach"), "MPEG-4 High Efficiency AAC"},
            {fourCharacterID("aacl"), "MPEG-4 AAC Low Delay"},
            {fourCharacterID("aace"), "MPEG-4 AAC Enhanced Low Delay"},
            {fourCharacterID("aacf"), "MPEG-4 AAC Enhanced Low Delay with SBR"},
            {fourCharacterID("aacp"), "MPEG-4 High Efficiency AAC Version 2"},
            {fourCharacterID("aacs"), "MPEG-4 Spatial Audio"},
            {fourCharacterID("samr"), "AMR Narrow Band speech"},
            {fourCharacterID("AUDB"), "Audible audio books"},
            {fourCharacterID("ilbc"), "iLBC narrow band speech"},
            {0x6D730011, "DVI/Intel IMA ADPCM"},
            {0x6D730031, "Microsoft GSM 6.10"},
            {fourCharacterID("aes3"), "AES3-2003"},
        };
        std::vector<ZBExportAudioCodec> list;
        for (const auto& [formatID, description] : entries)
            list.push_back({static_cast<SInt32>(formatID), description, {}, {}, {}});
        return list;
    }();
    return codecs;
}

std::optional<std::vector<UInt32>> ZBExportAudio::availableAudioEncodingFormatIDs() const
{
    auto ids = queries_.encodeFormatIDs();
    if (!ids)
        logQueryFailure("availableAudioEncodingFormatIDs");
    return ids;
}

const std::vector<ZBExportAudioCodec>& ZBExportAudio::availableAudioCodecs() const
{
    std::call_once(availableOnce_, [this] { available_ = computeAvailableAudioCodecs(); });
    return available_;
}

std::vector<ZBExportAudioCodec> ZBExportAudio::computeAvailableAudioCodecs() const
{
    const std::vector<UInt32> encodable = availableAudioEncodingFormatIDs().value_or(std::vector<UInt32>());
    std::vector<ZBExportAudioCodec> codecs;
    for (const ZBExportAudioCodec& entry : allAudioCodecs()) {
        const auto formatID = static_cast<UInt32>(entry.formatID);
        if (formatID == ZBExportAudioUncompressed || std::ranges::find(encodable, formatID) == encodable.end())
            continue;
        ZBExportAudioCodec codec = entry;
        codec.sampleRanges = availableAudioEncodeSampleRates(formatID);
        codec.channels = availableAudioChannels(formatID);
        codec.encodeBitRates = availableAudioEncodeBitRates(formatID);
        codecs.push_back(std::move(codec));
    }
    return codecs;
}

std::optional<std::vector<ZBExportAudioRate>> ZBExportAudio::availableAudioEncodeSampleRates(UInt32 formatID) const
{
    const auto ranges = queries_.encodeSampleRates(formatID);
    if (!ranges) {
        logQueryFailure("availableAudioEncodeSampleRates:");
        return std::nullopt;
    }
    if (ranges->empty())
        logCatalogue("Unexpected kAudioFormatProperty_AvailableEncodeSampleRates");
    std::vector<ZBExportAudioRate> rates;
    for (const AudioRateRange& range : *ranges) {
        if (range.minimum != range.maximum)
            logCatalogue("kAudioFormatProperty_AvailableEncodeSampleRates has a range for codec:"
                         + std::to_string(formatID));
        if (range.minimum == 0 && range.maximum == 0)
            continue;
        rates.push_back(rateEntry(range, "%.03f kHz"));
    }
    return rates.empty() ? std::nullopt : std::optional(std::move(rates));
}

std::optional<std::vector<ZBExportAudioChannelEntry>> ZBExportAudio::availableAudioChannels(UInt32 formatID) const
{
    const auto counts = queries_.encodeChannelCounts(formatID);
    if (!counts) {
        logQueryFailure("availableAudioChannels:");
        return std::nullopt;
    }
    if (counts->empty()) {
        logCatalogue("Unexpected kAudioFormatProperty_AvailableEncodeNumberChannels");
        return std::nullopt;
    }
    std::vector<ZBExportAudioChannelEntry> channels;
    for (UInt32 count : *counts) {
        if (count == platform::media::kAnyNumberOfChannels)
            return std::nullopt;
        channels.push_back({count, channelDescription(count)});
    }
    return channels;
}

std::optional<std::vector<ZBExportAudioRate>> ZBExportAudio::availableAudioEncodeBitRates(UInt32 formatID) const
{
    const auto ranges = queries_.encodeBitRates(formatID);
    if (!ranges)
        return std::nullopt;
    if (ranges->empty())
        logCatalogue("Unexpected kAudioFormatProperty_AvailableEncodeBitRates");
    std::vector<ZBExportAudioRate> rates;
    for (const AudioRateRange& range : *ranges) {
        if (range.minimum != range.maximum)
            logCatalogue("kAudioFormatProperty_AvailableEncodeBitRates has a range for codec:" + std::to_string(formatID));
        if (range.minimum == 0 && range.maximum == 0) {
            logCatalogue("kAudioFormatProperty_AvailableEncodeBitRates has a zero range for codec:"
                         + std::to_string(formatID));
            continue;
        }
        rates.push_back(rateEntry(range, "%.03f kbits/sec"));
    }
    return rates;
}

UInt32 ZBExportAudio::bestNumberOfChannelsWithCodec(UInt32 formatID, UInt32 numberOfDeviceChannels) const
{
    const ZBExportAudioCodec* codec = audioCodecInformationForCodec(formatID);
    if (!codec) {
        char text[96];
        std::snprintf(text, sizeof text, "%s codec not found:%x", "bestNumberOfChannelsWithCodec", formatID);
        logCatalogue(text);
        return 0;
    }
    if (!codec->channels)
        return numberOfDeviceChannels;
    std::optional<UInt32> best;
    for (const ZBExportAudioChannelEntry& entry : *codec->channels) {
        const UInt32 n = entry.channel;
        if (n == numberOfDeviceChannels)
            return numberOfDeviceChannels;
        if (!best || (numberOfDeviceChannels < n && n < *best))
            best = n;
        else if (*best < numberOfDeviceChannels)
            best = std::max(n, *best);
    }
    return best.value_or(0);
}

const ZBExportAudioCodec* ZBExportAudio::audioCodecInformationForCodec(UInt32 formatID) const
{
    const auto& codecs = availableAudioCodecs();
    const auto found = std::ranges::find(codecs, static_cast<SInt32>(formatID), &ZBExportAudioCodec::formatID);
    return found == codecs.end() ? nullptr : &*found;
}

std::optional<std::vector<ZBExportAudioRate>> ZBExportAudio::availableAudioEncodeBitRatesForCodec(UInt32 formatID) const
{
    const ZBExportAudioCodec* codec = audioCodecInformationForCodec(formatID);
    return codec ? codec->encodeBitRates : std::nullopt;
}

double ZBExportAudio::bestAudioEncodeBitRateWithCodec(UInt32 formatID, double bitRate) const
{
    const ZBExportAudioCodec* codec = audioCodecInformationForCodec(formatID);
    if (!codec || !codec->encodeBitRates || codec->encodeBitRates->empty())
        return 0;
    const auto& rates = *codec->encodeBitRates;
    for (const ZBExportAudioRate& rate : rates)
        if (rate.minimumRate - 1 <= bitRate && bitRate <= rate.maximumRate + 1)
            return rate.averageRate;
    const ZBExportAudioRate* nearest = &rates.front();
    for (const ZBExportAudioRate& rate : rates)
        if (std::abs(rate.averageRate - bitRate) < std::abs(nearest->averageRate - bitRate))
            nearest = &rate;
    return nearest->averageRate;
}

std::optional<std::vector<ZBExportAudioChannelLayoutEntry>>
ZBExportAudio::availableAudioEncodeChannelLayoutsWithFormat(UInt32 formatID, UInt32 numberOfChannels) const
{
    const auto tags = queries_.encodeChannelLayoutTags(formatID, numberOfChannels);
    if (!tags)
        return std::nullopt;
    if (tags->empty())
        logCatalogue("Unexpected kAudioFormatProperty_AvailableEncodeChannelLayoutTags");
    std::vector<ZBExportAudioChannelLayoutEntry> layouts;
    for (auto tag = tags->begin(); tag != tags->end(); ++tag) {
        if (std::find(tags->begin(), tag, *tag) != tag)
            continue;
        const auto layout = queries_.channelLayoutForTag(*tag);
        if (!layout || layout->numberOfChannels != numberOfChannels)
            continue;
        const auto name = queries_.channelLayoutName(*tag);
        if (!name) {
            logCatalogue("kAudioFormatProperty_ChannelLayoutName failed for layout tag:" + std::to_string(*tag));
            continue;
        }
        layouts.push_back({*tag, layout->bytes, *name});
    }
    return layouts;
}

std::optional<std::vector<std::uint8_t>> ZBExportAudio::bestAudioEncodeChannelLayoutsWithCodec(
    UInt32 formatID, UInt32 numberOfChannels) const
{
    const auto layouts = availableAudioEncodeChannelLayoutsWithFormat(formatID, numberOfChannels);
    if (!layouts || layouts->empty())
        return std::nullopt;
    return layouts->front().AudioChannelLayout;
}

const std::vector<ZBExportAudioChoice<int>>& ZBExportAudio::linearPCMBitDepths()
{
    static const std::vector<ZBExportAudioChoice<int>> depths = {
        {8, translated(CFSTR("8 bit"))}, {16, translated(CFSTR("16 bit"))}, {24, translated(CFSTR("24 bit"))}, {32, translated(CFSTR("32 bit"))}};
    return depths;
}

const std::vector<ZBExportAudioChoice<bool>>& ZBExportAudio::linearPCMBigEndians()
{
    static const std::vector<ZBExportAudioChoice<bool>> orders = {{true, "Big Endian"}, {false, "Little Endian"}};
    return orders;
}

const std::vector<ZBExportAudioChoice<bool>>& ZBExportAudio::linearPCMIsFloat()
{
    static const std::vector<ZBExportAudioChoice<bool>> types = {{true, "Float"}, {false, "Integer"}};
    return types;
}

const std::vector<ZBExportAudioChoice<int>>& ZBExportAudio::encoderAudioQualities()
{
    static const std::vector<ZBExportAudioChoice<int>> qualities = {
        {0, "Min quality"}, {32, "Low quality"}, {64, "Medium quality"}, {96, "High quality"}, {127, "Max quality"}};
    return qualities;
}
