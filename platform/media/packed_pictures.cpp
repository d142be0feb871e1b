// Times of the pictures of packed MPEG-4 Part 2 video in AVI files.
#include "platform/media/packed_pictures.h"

#include "platform/cf/types.h"
#include "platform/media/ffmpeg_library.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace platform::media {

namespace {

constexpr UInt8 kVopCode = 0xB6;
constexpr UInt8 kUserDataCode = 0xB2;
constexpr int kBVop = 2;

class Bits {
public:
    Bits(const UInt8* data, std::size_t size) : data_(data), size_(size) {}
    // The next n bits; 0 past the end (ended() tells).
    unsigned read(int n)
    {
        unsigned value = 0;
        for (int i = 0; i < n; ++i, ++position_)
            value = value << 1 | (position_ / 8 < size_ ? (data_[position_ / 8] >> (7 - position_ % 8)) & 1u : 0u);
        return value;
    }
    bool ended() const { return position_ > size_ * 8; }

private:
    const UInt8* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

// The units of the stream after each start code: their codes and where their bytes begin.
template <typename Visit>
void forEachUnit(const UInt8* data, std::size_t size, Visit visit)
{
    for (std::size_t i = 0; i + 3 < size; ++i)
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1)
            visit(data[i + 3], data + i + 4, size - i - 4);
}

// The time resolution of a video object layer header, 0 when it does not give one.
int resolutionOf(const UInt8* data, std::size_t size)
{
    Bits bits(data, size);
    bits.read(1 + 8);
    unsigned version = 1;
    if (bits.read(1)) {
        version = bits.read(4);
        bits.read(3);
    }
    if (bits.read(4) == 15)
        bits.read(16);
    if (bits.read(1)) {
        bits.read(3);
        if (bits.read(1))
            bits.read(79);
    }
    if (bits.read(2) == 3 && version != 1)
        bits.read(4);
    bits.read(1);
    const unsigned resolution = bits.read(16);
    return bits.ended() ? 0 : static_cast<int>(resolution);
}

// A user data unit that says the B-frames are packed ("DivX503b1393p").
bool saysPacked(const UInt8* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 64));
    int version = 0, build = 0;
    char last = 0;
    return std::sscanf(text.c_str(), "DivX%dBuild%d%c", &version, &build, &last) == 3 ? last == 'p'
           : std::sscanf(text.c_str(), "DivX%db%d%c", &version, &build, &last) == 3 && last == 'p';
}

// A picture's header: its kind, its time in units of the resolution (seconds counted from the
// reference it follows) and whether it is coded.
struct Picture {
    int type = 0;
    SInt64 time = 0;
    bool coded = true;
};

std::optional<Picture> pictureOf(const UInt8* data, std::size_t size, int resolution)
{
    int incrementBits = 1;
    while ((1 << incrementBits) < resolution)
        ++incrementBits;
    Bits bits(data, size);
    Picture picture;
    picture.type = static_cast<int>(bits.read(2));
    SInt64 seconds = 0;
    while (bits.read(1) && !bits.ended())
        ++seconds;
    bits.read(1);
    picture.time = seconds * resolution + bits.read(incrementBits);
    bits.read(1);
    picture.coded = bits.read(1) != 0;
    if (bits.ended())
        return std::nullopt;
    return picture;
}

}  // namespace

void PackedPictureTimes::time(const AVFormatContext& input, AVPacket* packet)
{
    const AVStream* stream = static_cast<unsigned>(packet->stream_index) < input.nb_streams ? input.streams[packet->stream_index] : nullptr;
    if (!stream || stream->codecpar->codec_id != AV_CODEC_ID_MPEG4 || std::strcmp(input.iformat->name, "avi") != 0
        || packet->dts == AV_NOPTS_VALUE)
        return;
    if (streams_.size() < input.nb_streams)
        streams_.resize(input.nb_streams);
    Stream& facts = streams_[static_cast<std::size_t>(packet->stream_index)];
    const auto learn = [&facts](UInt8 code, const UInt8* data, std::size_t size) {
        if (code >= 0x20 && code <= 0x2F)
            facts.resolution = resolutionOf(data, size);
        else if (code == kUserDataCode && saysPacked(data, size))
            facts.packed = true;
    };
    if (facts.resolution == 0 && stream->codecpar->extradata)
        forEachUnit(stream->codecpar->extradata, static_cast<std::size_t>(stream->codecpar->extradata_size), learn);
    std::vector<Picture> pictures;
    forEachUnit(packet->data, static_cast<std::size_t>(packet->size), [&](UInt8 code, const UInt8* data, std::size_t size) {
        if (code != kVopCode)
            return learn(code, data, size);
        if (facts.resolution > 0)
            if (const std::optional<Picture> picture = pictureOf(data, size, facts.resolution))
                pictures.push_back(*picture);
    });
    if (!facts.packed || pictures.empty())
        return;

    // The decoder makes of a chunk with a reference picture and a B-frame the reference picture,
    // shown after the B-frames; of a B-frame or a not-coded picture the B-frame before it.
    const SInt64 frame = packet->duration > 0 ? packet->duration
                                              : std::max<SInt64>(1, ffmpeg().av_rescale_q(1, av_inv_q(stream->avg_frame_rate), stream->time_base));
    SInt64 pts = packet->dts;
    if (pictures.size() > 1 && pictures[0].type != kBVop && pictures[1].type == kBVop)
        pts += std::max<SInt64>(frame, ffmpeg().av_rescale_q(pictures[0].time - pictures[1].time, AVRational{1, facts.resolution}, stream->time_base));
    else if (pictures[0].type == kBVop || !pictures[0].coded)
        pts -= frame;
    packet->pts = pts;
    packet->dts -= frame;
}

}  // namespace platform::media
