// An image of premultiplied RGBA bytes, row by row, for tests; the caller releases it.
#pragma once

#include "platform/appkit/image.h"
#include "platform/cf/data.h"

#include <cstddef>
#include <vector>

namespace testsupport {

inline CGImageRef imageOfPixels(std::size_t width, std::size_t height, const std::vector<UInt8>& rgba)
{
    const auto data = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, rgba.data(), static_cast<CFIndex>(rgba.size())));
    return platform::newImageWithPremultipliedRGBA(width, height, data.get());
}

}  // namespace testsupport
