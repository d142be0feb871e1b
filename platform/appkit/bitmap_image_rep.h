// Bitmap representations of images: the pixels of an image captured at its own size, and the
// same pixels as PNG data. Main thread only.
#pragma once

#include "platform/appkit/image.h"

class NSBitmapImageRep : public NSObject {
public:
    // A new bitmap (the caller releases it) of the image's rectangle (0, 0, width, height) drawn
    // at its own size; null for a null image or one less than a pixel wide or high.
    static NSBitmapImageRep* newWithImage(const NSImage* image);

    std::size_t pixelsWide() const;
    std::size_t pixelsHigh() const;
    // The pixels; owned by the bitmap.
    CGImageRef CGImage() const { return pixels_.get(); }
    // The pixels as PNG (a new object, released by the caller); null when they cannot be encoded.
    CFDataRef newPNGRepresentation() const;

    CFTypeID typeID() const override;

private:
    explicit NSBitmapImageRep(CFRef<CGImageRef> pixels) : pixels_(std::move(pixels)) {}
    CFRef<CGImageRef> pixels_;
};
