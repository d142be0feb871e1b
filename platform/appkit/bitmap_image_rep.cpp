#include "platform/appkit/bitmap_image_rep.h"

#include "platform/appkit/graphics.h"

#include <cmath>

namespace {

constexpr CFTypeID kBitmapImageRepTypeID = 0x4E534252;   // 'NSBR'

}  // namespace

NSBitmapImageRep* NSBitmapImageRep::newWithImage(const NSImage* image)
{
    if (!image)
        return nullptr;
    const NSSize size = image->size();
    const auto width = static_cast<std::size_t>(std::lround(size.width));
    const auto height = static_cast<std::size_t>(std::lround(size.height));
    if (width == 0 || height == 0)
        return nullptr;
    CGContextRef bitmap = CGBitmapContextCreate(width, height);
    if (!bitmap)
        return nullptr;
    NSGraphicsContext::saveGraphicsState();
    NSGraphicsContext::setCurrentContext(NSGraphicsContext::graphicsContextWithCGContext_flipped(bitmap, false));
    image->drawInRect(NSMakeRect(0, 0, size.width, size.height));
    NSGraphicsContext::restoreGraphicsState();
    auto pixels = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(bitmap));
    CGContextRelease(bitmap);
    return pixels ? new NSBitmapImageRep(std::move(pixels)) : nullptr;
}

std::size_t NSBitmapImageRep::pixelsWide() const
{
    return CGImageGetWidth(pixels_.get());
}

std::size_t NSBitmapImageRep::pixelsHigh() const
{
    return CGImageGetHeight(pixels_.get());
}

CFDataRef NSBitmapImageRep::newPNGRepresentation() const
{
    return CGImageCreatePNGData(pixels_.get());
}

CFTypeID NSBitmapImageRep::typeID() const
{
    return kBitmapImageRepTypeID;
}
