// The drawing library's image value: a platform image, archived as its PNG data. An image read
// from an archive without data has no platform image. Main thread only.
#pragma once

#include "drawing/sketchwork/color.h"
#include "platform/appkit/image.h"
#include "platform/cf/keyed_archive.h"

SKETCHWORK_EXPORT extern const CFStringRef ZBImagePNGCodingKey;
SKETCHWORK_EXPORT extern const NSKeyedArchiveClass kZBImageArchiveClass;

class SKETCHWORK_EXPORT ZBImage : public NSObject, public NSCoding {
public:
    // No platform image.
    ZBImage() = default;
    // A new image value holding the platform image (one reference, owned by the caller); null for
    // a null image.
    static ZBImage* imageWithImageObject(CGImageRef image);
    // A new image value of PNG data (owned by the caller); null when the data is not a PNG image.
    static ZBImage* imageWithData(CFDataRef data);

    // Not owned by the caller; null when none.
    CGImageRef imageObject() const { return image_.get(); }
    // Width and height in pixels; zero without an image.
    CGSize size() const;
    // New PNG data of the image (the caller releases it); null without an image.
    CFDataRef imageData() const;
    // A new colour (owned by the caller) of the pixel at the point's coordinates truncated to whole
    // numbers (column and row from the top left); null without an image or outside it.
    ZBColor* colorAtPoint(CGPoint point) const;
    // Draws the whole image into the rectangle of the current graphics context, source over, at full
    // opacity; nothing without a context.
    void drawInRect(CGRect rect) const;
    // A new image of the size (owned by the caller) showing this one scaled to fit, centred
    // horizontally (offset made even) or vertically; null for an image without pixels.
    ZBImage* scaleToSize(CGSize size) const;
    // A new image of the part of this one in the rectangle (pixels, origin at the top left), cut
    // to the image (owned by the caller); the whole image when the rectangle starts beyond it; null
    // when nothing is left.
    ZBImage* cropWithRect(CGRect rect) const;

    const char* classNameForKeyedArchiver() const override;
    void encodeWithCoder(NSCoder* coder) const override;
    void initWithCoder(NSCoder* decoder);
    CFTypeID typeID() const override;

private:
    CFRef<CGImageRef> image_;
};
