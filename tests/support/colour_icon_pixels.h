// Compares what a window shows with the pixels of a colour icon's image.
#pragma once

#include "core/host_pictures.h"
#include "platform/cf/data.h"

#include <array>
#include <cstdlib>
#include <string>

namespace testsupport {

using RGB8 = std::array<int, 3>;

struct IconComparison {
    int opaque = 0;       // fully opaque pixels of the icon compared
    int clear = 0;        // fully clear ones, which show the background
    int mismatched = 0;   // of both, those more than 2 off in a channel
};

// shown(h, v) gives the 8-bit colour shown where the icon's pixel (h, v) lies.
template <typename Shown>
IconComparison compareWithColourIcon(SInt16 icon, RGB8 background, Shown shown)
{
    const std::string name = "CICN_RESOURCE_" + std::to_string(icon) + ".png";
    const auto cfName = CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, name.c_str(), kCFStringEncodingUTF8));
    const auto image = CFRef<CGImageRef>::adopt(Copy_PNG_Resource_Image(cfName.get()));
    const auto rgba = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(image.get()));
    IconComparison result;
    if (!rgba)
        return result;
    const auto width = static_cast<SInt16>(CGImageGetWidth(image.get()));
    const auto height = static_cast<SInt16>(CGImageGetHeight(image.get()));
    for (SInt16 v = 0; v < height; ++v) {
        for (SInt16 h = 0; h < width; ++h) {
            const UInt8* own = CFDataGetBytePtr(rgba.get()) + (v * width + h) * 4;
            if (own[3] != 0 && own[3] != 255)
                continue;
            const RGB8 expected = own[3] ? RGB8{own[0], own[1], own[2]} : background;
            ++(own[3] ? result.opaque : result.clear);
            const RGB8 seen = shown(h, v);
            for (int c = 0; c < 3; ++c)
                if (std::abs(seen[c] - expected[c]) > 2) {
                    ++result.mismatched;
                    break;
                }
        }
    }
    return result;
}

}  // namespace testsupport
