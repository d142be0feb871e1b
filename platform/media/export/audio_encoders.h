// What this machine's audio encoders accept, asked of libavcodec. Formats are named by 32-bit
// format ids (four characters, big-endian), as capture settings store them; an id that maps to no
// FFmpeg encoder here is simply not encodable. Layouts are named by 32-bit layout tags (the layout
// kind in the high 16 bits, the channel count in the low 16).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::media {

// A closed range; a fixed value has minimum == maximum. {0, 0} means "any".
struct AudioRateRange {
    double minimum = 0;
    double maximum = 0;
};

// Any number of channels, in an answer of audioEncodeChannelCounts.
inline constexpr std::uint32_t kAnyNumberOfChannels = 0xFFFFFFFF;

// A channel layout record: the tag, the bitmap (0), then one description per channel (its label,
// flags 0 and three float coordinates 0), each field a native-endian 32-bit value.
struct AudioChannelLayoutRecord {
    std::uint32_t tag = 0;
    std::uint32_t numberOfChannels = 0;
    std::vector<std::uint8_t> bytes;
};

// The questions the audio catalogue asks of the platform; replaceable for tests. Every answer is
// empty (nullopt) when the question fails.
class AudioEncoderQueries {
public:
    virtual ~AudioEncoderQueries() = default;
    // The encodable format ids, in the platform's order.
    virtual std::optional<std::vector<std::uint32_t>> encodeFormatIDs() const = 0;
    virtual std::optional<std::vector<AudioRateRange>> encodeSampleRates(std::uint32_t formatID) const = 0;
    // Channel counts, or the single kAnyNumberOfChannels.
    virtual std::optional<std::vector<std::uint32_t>> encodeChannelCounts(std::uint32_t formatID) const = 0;
    virtual std::optional<std::vector<AudioRateRange>> encodeBitRates(std::uint32_t formatID) const = 0;
    virtual std::optional<std::vector<std::uint32_t>> encodeChannelLayoutTags(std::uint32_t formatID,
                                                                             std::uint32_t channels) const = 0;
    virtual std::optional<AudioChannelLayoutRecord> channelLayoutForTag(std::uint32_t tag) const = 0;
    virtual std::optional<std::string> channelLayoutName(std::uint32_t tag) const = 0;
};

// The answers of libavcodec, opened on first use.
const AudioEncoderQueries& ffmpegAudioEncoderQueries();

// The four-character id: 'aac ' → 0x61616320.
constexpr std::uint32_t fourCharacterID(const char (&text)[5])
{
    return (std::uint32_t(std::uint8_t(text[0])) << 24) | (std::uint32_t(std::uint8_t(text[1])) << 16)
           | (std::uint32_t(std::uint8_t(text[2])) << 8) | std::uint32_t(std::uint8_t(text[3]));
}

}  // namespace platform::media
