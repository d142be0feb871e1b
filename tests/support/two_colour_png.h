// Small PNG pictures for the tests of stored pictures.
#pragma once

#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"

#include <string>

namespace testsupport {

// The PNG bytes of a picture whose left half is red and whose right half is white.
inline std::string halfRedHalfWhitePNG(int width, int height)
{
    CGContextRef bitmap = CGBitmapContextCreate(width, height);
    CGContextSetRGBFillColor(bitmap, 1, 1, 1, 1);
    CGContextFillRect(bitmap, CGRectMake(0, 0, width, height));
    CGContextSetRGBFillColor(bitmap, 1, 0, 0, 1);
    CGContextFillRect(bitmap, CGRectMake(0, 0, width / 2.0, height));
    CGImageRef image = CGBitmapContextCreateImage(bitmap);
    const auto png = CFRef<CFDataRef>::adopt(CGImageCreatePNGData(image));
    CGImageRelease(image);
    CGContextRelease(bitmap);
    return {reinterpret_cast<const char*>(CFDataGetBytePtr(png.get())), static_cast<std::size_t>(CFDataGetLength(png.get()))};
}

// The PNG bytes of a picture with no opaque pixel.
inline std::string clearPNG(int width, int height)
{
    CGContextRef bitmap = CGBitmapContextCreate(width, height);
    CGContextClearRect(bitmap, CGRectMake(0, 0, width, height));
    CGImageRef image = CGBitmapContextCreateImage(bitmap);
    const auto png = CFRef<CFDataRef>::adopt(CGImageCreatePNGData(image));
    CGImageRelease(image);
    CGContextRelease(bitmap);
    return {reinterpret_cast<const char*>(CFDataGetBytePtr(png.get())), static_cast<std::size_t>(CFDataGetLength(png.get()))};
}

}  // namespace testsupport
