// zlib streams through zlib's own deflate and inflate.
#include "platform/cf/compression.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

constexpr std::size_t kStep = 4096;

CFDataRef newData(const std::vector<UInt8>& bytes)
{
    return CFDataCreate(nullptr, bytes.data(), static_cast<CFIndex>(bytes.size()));
}

}  // namespace

CFDataRef newZlibCompressedData(CFDataRef data)
{
    if (!data)
        return nullptr;
    if (CFDataGetLength(data) == 0)
        return CFDataCreate(nullptr, nullptr, 0);
    uLongf length = compressBound(static_cast<uLong>(CFDataGetLength(data)));
    std::vector<UInt8> out(length);
    if (compress2(out.data(), &length, CFDataGetBytePtr(data), static_cast<uLong>(CFDataGetLength(data)),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        return nullptr;
    out.resize(length);
    return newData(out);
}

CFDataRef newZlibDecompressedData(CFDataRef data, CFIndex maxLength)
{
    if (!data || maxLength < 0)
        return nullptr;
    if (CFDataGetLength(data) == 0)
        return CFDataCreate(nullptr, nullptr, 0);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return nullptr;
    stream.next_in = const_cast<Bytef*>(CFDataGetBytePtr(data));
    stream.avail_in = static_cast<uInt>(CFDataGetLength(data));
    const auto limit = static_cast<std::size_t>(maxLength);
    std::vector<UInt8> out;
    int status = Z_OK;
    while (status == Z_OK) {
        const std::size_t produced = stream.total_out;
        // One byte beyond the limit, so that a stream longer than it is told apart.
        const std::size_t room = std::min(kStep, limit + 1 - produced);
        if (room == 0)
            break;
        out.resize(produced + room);
        stream.next_out = out.data() + produced;
        stream.avail_out = static_cast<uInt>(room);
        status = inflate(&stream, Z_NO_FLUSH);
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break;   // the stream ends early
    }
    const bool whole = status == Z_STREAM_END && stream.avail_in == 0 && stream.total_out <= limit;
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return whole ? newData(out) : nullptr;
}

}  // namespace platform
