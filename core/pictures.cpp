#include "core/pictures.h"

#include "platform/appkit/graphics.h"

#include <cmath>

PicHandle NewPictureFromImage(CGImageRef image)
{
    const std::size_t width = CGImageGetWidth(image);
    const std::size_t height = CGImageGetHeight(image);
    if (width == 0 || height == 0)
        return nullptr;
    auto* picture = new Picture;
    picture->picFrame = Rect{0, 0, static_cast<SInt16>(height), static_cast<SInt16>(width)};
    picture->image = CFRef<CGImageRef>::adopt(CGImageRetain(image));
    return picture;
}

void DrawPicture(PicHandle picture, const Rect* destination)
{
    GrafPtr port = nullptr;
    GetPort(&port);
    if (!picture || !destination || !port)
        return;
    Rect bounds{};
    GetPortBounds(port, &bounds);
    CGContextRef context = nullptr;
    if (QDBeginCGContext(port, &context) != noErr || !context)
        return;
    const CGFloat height = bounds.bottom - bounds.top;
    CGContextDrawImage(context,
                       CGRectMake(destination->left - bounds.left, height - (destination->bottom - bounds.top),
                                  destination->right - destination->left, destination->bottom - destination->top),
                       picture->image.get());
    QDEndCGContext(port, &context);
}

void KillPicture(PicHandle picture)
{
    delete picture;
}

PicHandle Copy_NSImage_to_PICT(const NSImage* image)
{
    if (!image)
        return nullptr;
    const NSSize size = image->size();
    const auto width = static_cast<std::size_t>(std::lround(size.width));
    const auto height = static_cast<std::size_t>(std::lround(size.height));
    CGContextRef bitmap = CGBitmapContextCreate(width, height);
    if (!bitmap)
        return nullptr;
    NSGraphicsContext::saveGraphicsState();
    NSGraphicsContext::setCurrentContext(NSGraphicsContext::graphicsContextWithCGContext_flipped(bitmap, false));
    image->drawInRect(NSMakeRect(0, 0, size.width, size.height));
    NSGraphicsContext::restoreGraphicsState();
    const CFRef<CGImageRef> pixels = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(bitmap));
    CGContextRelease(bitmap);
    return NewPictureFromImage(pixels.get());
}
