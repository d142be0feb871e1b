// Telling the pictures that no other picture refers to from the bytes of their packets.
#include "platform/media/export/reference_pictures.h"

#include <cstdint>

namespace platform::media {

namespace {

// Calls unit(first byte, size) for each unit of an H.264 packet: length-prefixed (lengthSize 1 to
// 4) or separated by start codes (lengthSize 0). False when a length runs past the packet.
template <typename Unit>
bool forEachUnit(const uint8_t* data, int size, int lengthSize, Unit unit)
{
    if (lengthSize > 0) {
        for (int at = 0; at < size;) {
            if (at + lengthSize > size)
                return false;
            long length = 0;
            for (int i = 0; i < lengthSize; ++i)
                length = (length << 8) | data[at + i];
            at += lengthSize;
            if (length <= 0 || length > size - at)
                return false;
            unit(data + at, static_cast<int>(length));
            at += static_cast<int>(length);
        }
        return true;
    }
    for (int at = 0; at + 3 <= size; ++at) {
        if (data[at] == 0 && data[at + 1] == 0 && data[at + 2] == 1 && at + 3 < size)
            unit(data + at + 3, size - at - 3);
    }
    return true;
}

// The size of the lengths before the units of an H.264 stream in length-prefixed form (its avcC
// header); 0 for start codes.
int unitLengthSize(const AVCodecParameters& stream)
{
    return stream.extradata_size >= 5 && stream.extradata[0] == 1 ? (stream.extradata[4] & 3) + 1 : 0;
}

bool unreferencedH264(const AVCodecParameters& stream, const AVPacket& packet)
{
    bool slices = false;
    bool referenced = false;
    const bool whole = forEachUnit(packet.data, packet.size, unitLengthSize(stream), [&](const uint8_t* unit, int) {
        const int type = unit[0] & 31;
        if (type == 1 || type == 5) {   // a slice, of an instantaneous refresh or not
            slices = true;
            referenced = referenced || (unit[0] & 0x60) != 0;
        }
    });
    return whole && slices && !referenced;
}

// MPEG-1 and MPEG-2: the coding type of the packet's picture header (3: B).
bool unreferencedMpegVideo(const AVPacket& packet)
{
    const uint8_t* data = packet.data;
    for (int at = 0; at + 5 < packet.size; ++at) {
        if (data[at] == 0 && data[at + 1] == 0 && data[at + 2] == 1 && data[at + 3] == 0)
            return ((data[at + 5] >> 3) & 7) == 3;
    }
    return false;
}

}  // namespace

bool UnreferencedPicture(const AVCodecParameters& stream, const AVPacket& packet)
{
    if (packet.flags & AV_PKT_FLAG_DISPOSABLE)
        return true;
    if (!packet.data || packet.size <= 0 || (packet.flags & AV_PKT_FLAG_KEY))
        return false;
    switch (stream.codec_id) {
    case AV_CODEC_ID_H264: return unreferencedH264(stream, packet);
    case AV_CODEC_ID_MPEG1VIDEO:
    case AV_CODEC_ID_MPEG2VIDEO: return unreferencedMpegVideo(packet);
    default: return false;
    }
}

}  // namespace platform::media
