// Drawing into a new image with y growing downwards, as the button area draws. Main thread.
#pragma once

#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"

#include <cmath>

// A bitmap context of the size (whole pixels, rounded up), flipped and made the current context
// for the drawing; the caller releases the image answered (null when no context could be made).
template <class Draw>
CGImageRef CWDrawFlippedImage(CGSize size, Draw draw)
{
    CGContextRef context = CGBitmapContextCreate(std::size_t(std::ceil(size.width)), std::size_t(std::ceil(size.height)));
    if (!context)
        return nullptr;
    CGContextTranslateCTM(context, 0, std::ceil(size.height));
    CGContextScaleCTM(context, 1, -1);
    NSGraphicsContext::saveGraphicsState();
    NSGraphicsContext::setCurrentContext(NSGraphicsContext::graphicsContextWithCGContext_flipped(context, true));
    draw(context);
    NSGraphicsContext::restoreGraphicsState();
    CGImageRef image = CGBitmapContextCreateImage(context);
    CGContextRelease(context);
    return image;
}
