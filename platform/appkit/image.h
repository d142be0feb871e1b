// Core Graphics images: decoded pixel images (8 bits per channel with alpha), made from PNG data.
// Images are reference counted (CGImageRetain, CGImageRelease; both accept null). Decoding is
// bounded: data above kCGImageMaxDataBytes or images wider or higher than kCGImageMaxSide pixels
// are refused. Drawing images is in graphics.h. Main thread only.
#pragma once

#include "platform/cf/data.h"
#include "platform/cf/url.h"
#include "platform/toolbox/quickdraw.h"

#include <cstddef>

class CGImage;
using CGImageRef = CGImage*;
struct CGDataProvider;
using CGDataProviderRef = CGDataProvider*;

enum CGColorRenderingIntent : int {
    kCGRenderingIntentDefault = 0,
};

inline constexpr std::size_t kCGImageMaxDataBytes = 64u * 1024 * 1024;
inline constexpr std::size_t kCGImageMaxSide = 16384;

// A provider of the bytes of the data, or of the file of a file URL (read at once); null when the
// file cannot be read or is too large. The caller releases it.
CGDataProviderRef CGDataProviderCreateWithCFData(CFDataRef data);
CGDataProviderRef CGDataProviderCreateWithURL(CFURLRef url);
void CGDataProviderRelease(CGDataProviderRef provider);

// A new image of the provider's PNG bytes; null when they are not a PNG image. The decode array,
// interpolation and intent are accepted and ignored.
CGImageRef CGImageCreateWithPNGDataProvider(CGDataProviderRef source, const double* decode, bool shouldInterpolate,
                                            CGColorRenderingIntent intent);
CGImageRef CGImageRetain(CGImageRef image);
void CGImageRelease(CGImageRef image);
std::size_t CGImageGetWidth(CGImageRef image);    // 0 for null
std::size_t CGImageGetHeight(CGImageRef image);   // 0 for null

namespace platform {

// A new region of the image's pixels that are not fully transparent, with the image's top-left
// pixel at (0, 0) and y downwards; empty for a null image. The caller disposes of it.
RgnHandle newRegionOfOpaquePixels(CGImageRef image);

}  // namespace platform
