#include "platform/media/export/audio_encoders.h"

#include "platform/media/ffmpeg_library.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace platform::media {

namespace {

struct FormatEncoder {
    std::uint32_t formatID;
    AVCodecID codec;
};

// Format ids with an FFmpeg counterpart, in the order they are offered. The others (and those
// whose encoder this FFmpeg lacks) are not encodable.
constexpr FormatEncoder kFormatEncoders[] = {
    {fourCharacterID("lpcm"), AV_CODEC_ID_PCM_S16LE},
    {fourCharacterID("ac-3"), AV_CODEC_ID_AC3},
    {fourCharacterID("ima4"), AV_CODEC_ID_ADPCM_IMA_QT},
    {fourCharacterID("aac "), AV_CODEC_ID_AAC},
    {fourCharacterID("MAC3"), AV_CODEC_ID_MACE3},
    {fourCharacterID("MAC6"), AV_CODEC_ID_MACE6},
    {fourCharacterID("ulaw"), AV_CODEC_ID_PCM_MULAW},
    {fourCharacterID("alaw"), AV_CODEC_ID_PCM_ALAW},
    {fourCharacterID("QDMC"), AV_CODEC_ID_QDMC},
    {fourCharacterID("QDM2"), AV_CODEC_ID_QDM2},
    {fourCharacterID("Qclp"), AV_CODEC_ID_QCELP},
    {fourCharacterID(".mp1"), AV_CODEC_ID_MP1},
    {fourCharacterID(".mp2"), AV_CODEC_ID_MP2},
    {fourCharacterID(".mp3"), AV_CODEC_ID_MP3},
    {fourCharacterID("alac"), AV_CODEC_ID_ALAC},
    {fourCharacterID("samr"), AV_CODEC_ID_AMR_NB},
    {fourCharacterID("ilbc"), AV_CODEC_ID_ILBC},
    {0x6D730011, AV_CODEC_ID_ADPCM_IMA_WAV},
    {0x6D730031, AV_CODEC_ID_GSM_MS},
    {fourCharacterID("aes3"), AV_CODEC_ID_S302M},
};

struct CodecBitRates {
    AVCodecID codec;
    std::initializer_list<int> kilobits;
};

// The fixed bit rates offered for each lossy encoder with a bit-rate setting, in kbit/s.
const CodecBitRates kBitRates[] = {
    {AV_CODEC_ID_AAC, {32, 48, 64, 80, 96, 112, 128, 160, 192, 256, 320}},
    {AV_CODEC_ID_MP2, {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384}},
    {AV_CODEC_ID_MP3, {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    {AV_CODEC_ID_AC3, {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 448, 512, 576, 640}},
};

// Channel labels of layout records.
enum : std::uint32_t {
    kLeft = 1, kRight = 2, kCenter = 3, kLFE = 4, kLeftSurround = 5, kRightSurround = 6,
    kCenterSurround = 9, kRearSurroundLeft = 33, kRearSurroundRight = 34, kMono = 42,
};

struct LayoutKind {
    std::uint32_t tag;
    const char* name;
    std::initializer_list<std::uint32_t> labels;
    std::initializer_list<std::uint64_t> masks;  // the FFmpeg layouts it stands for
};

constexpr std::uint32_t layoutTag(std::uint32_t kind, std::uint32_t channels) { return kind << 16 | channels; }

const LayoutKind kLayouts[] = {
    {layoutTag(100, 1), "Mono", {kMono}, {AV_CH_LAYOUT_MONO}},
    {layoutTag(101, 2), "Stereo (L R)", {kLeft, kRight}, {AV_CH_LAYOUT_STEREO}},
    {layoutTag(113, 3), "MPEG 3.0 A (L R C)", {kLeft, kRight, kCenter}, {AV_CH_LAYOUT_SURROUND}},
    {layoutTag(108, 4), "Quadraphonic (L R Ls Rs)", {kLeft, kRight, kLeftSurround, kRightSurround},
     {AV_CH_LAYOUT_QUAD, AV_CH_LAYOUT_2_2}},
    {layoutTag(117, 5), "MPEG 5.0 A (L R C Ls Rs)", {kLeft, kRight, kCenter, kLeftSurround, kRightSurround},
     {AV_CH_LAYOUT_5POINT0, AV_CH_LAYOUT_5POINT0_BACK}},
    {layoutTag(121, 6), "MPEG 5.1 A (L R C LFE Ls Rs)",
     {kLeft, kRight, kCenter, kLFE, kLeftSurround, kRightSurround},
     {AV_CH_LAYOUT_5POINT1, AV_CH_LAYOUT_5POINT1_BACK}},
    {layoutTag(125, 7), "MPEG 6.1 A (L R C LFE Ls Rs Cs)",
     {kLeft, kRight, kCenter, kLFE, kLeftSurround, kRightSurround, kCenterSurround},
     {AV_CH_LAYOUT_6POINT1, AV_CH_LAYOUT_6POINT1_BACK}},
    {layoutTag(128, 8), "MPEG 7.1 C (L R C LFE Ls Rs Rls Rrs)",
     {kLeft, kRight, kCenter, kLFE, kLeftSurround, kRightSurround, kRearSurroundLeft, kRearSurroundRight},
     {AV_CH_LAYOUT_7POINT1}},
};

const LayoutKind* layoutWithTag(std::uint32_t tag)
{
    for (const LayoutKind& layout : kLayouts)
        if (layout.tag == tag)
            return &layout;
    return nullptr;
}

const LayoutKind* layoutFor(const AVChannelLayout& layout)
{
    if (layout.order != AV_CHANNEL_ORDER_NATIVE)
        return nullptr;
    for (const LayoutKind& kind : kLayouts)
        if (std::ranges::find(kind.masks, layout.u.mask) != kind.masks.end())
            return &kind;
    return nullptr;
}

const AVCodec* encoderFor(std::uint32_t formatID)
{
    for (const FormatEncoder& format : kFormatEncoders)
        if (format.formatID == formatID)
            return ffmpeg().avcodec_find_encoder(format.codec);
    return nullptr;
}

void appendWord(std::vector<std::uint8_t>& bytes, std::uint32_t word)
{
    const auto* first = reinterpret_cast<const std::uint8_t*>(&word);
    bytes.insert(bytes.end(), first, first + sizeof word);
}

class FFmpegAudioEncoderQueries final : public AudioEncoderQueries {
public:
    std::optional<std::vector<std::uint32_t>> encodeFormatIDs() const override
    {
        std::vector<std::uint32_t> ids;
        for (const FormatEncoder& format : kFormatEncoders)
            if (ffmpeg().avcodec_find_encoder(format.codec))
                ids.push_back(format.formatID);
        return ids;
    }

    std::optional<std::vector<AudioRateRange>> encodeSampleRates(std::uint32_t formatID) const override
    {
        const AVCodec* codec = encoderFor(formatID);
        if (!codec)
            return std::nullopt;
        if (!codec->supported_samplerates)
            return std::vector<AudioRateRange>{{0, 0}};
        std::vector<AudioRateRange> rates;
        for (const int* rate = codec->supported_samplerates; *rate; ++rate)
            rates.push_back({double(*rate), double(*rate)});
        return rates;
    }

    std::optional<std::vector<std::uint32_t>> encodeChannelCounts(std::uint32_t formatID) const override
    {
        const AVCodec* codec = encoderFor(formatID);
        if (!codec)
            return std::nullopt;
        if (!codec->ch_layouts)
            return std::vector<std::uint32_t>{kAnyNumberOfChannels};
        std::vector<std::uint32_t> counts;
        for (const AVChannelLayout* layout = codec->ch_layouts; layout->nb_channels; ++layout)
            if (std::ranges::find(counts, std::uint32_t(layout->nb_channels)) == counts.end())
                counts.push_back(std::uint32_t(layout->nb_channels));
        return counts;
    }

    std::optional<std::vector<AudioRateRange>> encodeBitRates(std::uint32_t formatID) const override
    {
        const AVCodec* codec = encoderFor(formatID);
        const auto table = std::ranges::find_if(kBitRates, [codec](const CodecBitRates& rates) {
            return codec && rates.codec == codec->id;
        });
        if (table == std::end(kBitRates))
            return std::nullopt;
        std::vector<AudioRateRange> rates;
        for (int kilobits : table->kilobits)
            rates.push_back({kilobits * 1000.0, kilobits * 1000.0});
        return rates;
    }

    std::optional<std::vector<std::uint32_t>> encodeChannelLayoutTags(std::uint32_t formatID,
                                                                     std::uint32_t channels) const override
    {
        const AVCodec* codec = encoderFor(formatID);
        if (!codec)
            return std::nullopt;
        std::vector<std::uint32_t> tags;
        if (!codec->ch_layouts) {
            for (const LayoutKind& kind : kLayouts)
                if (kind.labels.size() == channels)
                    tags.push_back(kind.tag);
            return tags;
        }
        for (const AVChannelLayout* layout = codec->ch_layouts; layout->nb_channels; ++layout)
            if (const LayoutKind* kind = layoutFor(*layout); kind && std::uint32_t(layout->nb_channels) == channels)
                tags.push_back(kind->tag);
        return tags;
    }

    std::optional<AudioChannelLayoutRecord> channelLayoutForTag(std::uint32_t tag) const override
    {
        const LayoutKind* kind = layoutWithTag(tag);
        if (!kind)
            return std::nullopt;
        AudioChannelLayoutRecord record{tag, std::uint32_t(kind->labels.size()), {}};
        appendWord(record.bytes, tag);
        appendWord(record.bytes, 0);
        appendWord(record.bytes, record.numberOfChannels);
        for (std::uint32_t label : kind->labels) {
            appendWord(record.bytes, label);
            record.bytes.insert(record.bytes.end(), 4 * sizeof(std::uint32_t), 0);  // flags, coordinates
        }
        return record;
    }

    std::optional<std::string> channelLayoutName(std::uint32_t tag) const override
    {
        const LayoutKind* kind = layoutWithTag(tag);
        return kind ? std::optional<std::string>(kind->name) : std::nullopt;
    }
};

}  // namespace

const AudioEncoderQueries& ffmpegAudioEncoderQueries()
{
    static const FFmpegAudioEncoderQueries queries;
    return queries;
}

}  // namespace platform::media
