// The catalogue of audio formats for the recorder's compression settings: a fixed list of format
// ids with their descriptions, which of them this machine can encode with which sample rates,
// channel counts, bit rates and channel layouts, and the choices that fit export settings to what
// an encoder accepts. Every entry carries a description for display.
//
// The available codecs and the value lists are built once, on first use from any thread; the
// per-format questions are asked afresh on every call.
#pragma once

#include "platform/media/export/audio_encoders.h"
#include "platform/cf/types.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The format id of the first catalogue entry, raw audio; never encodable.
inline constexpr UInt32 ZBExportAudioUncompressed = 0;

// A sample-rate (Hz) or bit-rate (bits per second) entry.
struct ZBExportAudioRate {
    double minimumRate = 0;
    double maximumRate = 0;
    double averageRate = 0;
    std::string description;
};

struct ZBExportAudioChannelEntry {
    UInt32 channel = 0;
    std::string description;
};

struct ZBExportAudioChannelLayoutEntry {
    UInt32 AudioChannelLayoutTag = 0;
    std::vector<std::uint8_t> AudioChannelLayout;  // the whole layout record
    std::string description;
};

// A catalogue entry; the lists are filled in the available codecs only, where the platform answers.
struct ZBExportAudioCodec {
    SInt32 formatID = 0;
    std::string description;
    std::optional<std::vector<ZBExportAudioRate>> sampleRanges;
    std::optional<std::vector<ZBExportAudioChannelEntry>> channels;
    std::optional<std::vector<ZBExportAudioRate>> encodeBitRates;
};

// An entry of the linear PCM and encoder quality value lists.
template <typename Value>
struct ZBExportAudioChoice {
    Value value;
    std::string description;
};

class ZBExportAudio {
public:
    explicit ZBExportAudio(const platform::media::AudioEncoderQueries& queries);

    // The shared instance, on the machine's encoders.
    static ZBExportAudio& defaultManager();

    // The 34 catalogue entries, in order, without lists.
    static const std::vector<ZBExportAudioCodec>& allAudioCodecs();
    std::optional<std::vector<UInt32>> availableAudioEncodingFormatIDs() const;
    // The encodable catalogue entries with their sample rates, channels and bit rates.
    const std::vector<ZBExportAudioCodec>& availableAudioCodecs() const;

    std::optional<std::vector<ZBExportAudioRate>> availableAudioEncodeSampleRates(UInt32 formatID) const;
    std::optional<std::vector<ZBExportAudioChannelEntry>> availableAudioChannels(UInt32 formatID) const;
    std::optional<std::vector<ZBExportAudioRate>> availableAudioEncodeBitRates(UInt32 formatID) const;

    // The device's own count when the codec offers it, else the smallest offered count above it,
    // else the largest offered one; the device's count when the codec takes any; 0 for a codec
    // that cannot be encoded.
    UInt32 bestNumberOfChannelsWithCodec(UInt32 formatID, UInt32 numberOfDeviceChannels) const;
    const ZBExportAudioCodec* audioCodecInformationForCodec(UInt32 formatID) const;
    std::optional<std::vector<ZBExportAudioRate>> availableAudioEncodeBitRatesForCodec(UInt32 formatID) const;
    // The first offered rate within one bit per second of the wanted one, else the nearest (the
    // earlier on a tie); 0 when the codec offers none.
    double bestAudioEncodeBitRateWithCodec(UInt32 formatID, double bitRate) const;
    std::optional<std::vector<ZBExportAudioChannelLayoutEntry>>
    availableAudioEncodeChannelLayoutsWithFormat(UInt32 formatID, UInt32 numberOfChannels) const;
    // The layout record of the first such layout.
    std::optional<std::vector<std::uint8_t>> bestAudioEncodeChannelLayoutsWithCodec(UInt32 formatID,
                                                                                    UInt32 numberOfChannels) const;

    static const std::vector<ZBExportAudioChoice<int>>& linearPCMBitDepths();
    static const std::vector<ZBExportAudioChoice<bool>>& linearPCMBigEndians();
    static const std::vector<ZBExportAudioChoice<bool>>& linearPCMIsFloat();
    static const std::vector<ZBExportAudioChoice<int>>& encoderAudioQualities();

private:
    std::vector<ZBExportAudioCodec> computeAvailableAudioCodecs() const;

    const platform::media::AudioEncoderQueries& queries_;
    mutable std::once_flag availableOnce_;
    mutable std::vector<ZBExportAudioCodec> available_;
};
