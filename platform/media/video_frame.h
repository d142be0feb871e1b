// A decoded picture, 8-bit YUV 4:2:0 (three planes: Y at full size, Cb and Cr at half width and
// height, rounded up), with its time in its stream's time base, and a picture converted to RGB for
// showing. Immutable and shareable; the pixels live as long as the picture.
#pragma once

#include "platform/cf/types.h"

#include <cstdint>
#include <memory>

namespace platform::media {

struct VideoFrame {
    const std::uint8_t* planes[3] = {nullptr, nullptr, nullptr};
    int strides[3] = {0, 0, 0};     // bytes from one row to the next of each plane
    SInt32 width = 0;
    SInt32 height = 0;
    double displayAspect = 0;       // width / height as displayed; 0 when the file does not say
    bool fullRange = false;         // levels 0 to 255 rather than 16 to 235
    SInt64 time = 0;                // presentation time in the stream's time base
    SInt64 duration = 0;
    std::shared_ptr<const void> storage;   // owns the planes

    // Bytes held by the planes, for cache bounds.
    long byteSize() const
    {
        long chromaRows = (height + 1) / 2;
        return static_cast<long>(strides[0]) * height + (static_cast<long>(strides[1]) + strides[2]) * chromaRows;
    }
};

// A picture converted to RGB32 (rows of 0xffRRGGBB words) at the size that it is shown.
struct RGBFrame {
    const std::uint8_t* pixels = nullptr;
    int stride = 0;                 // bytes from one row to the next
    SInt32 width = 0;
    SInt32 height = 0;
    std::shared_ptr<const void> storage;   // owns the pixels
};

}  // namespace platform::media
