// Plain functions of the drawing library over the platform's 2D graphics: fixed colours, the
// rounding that keeps drawing on whole pixels, images of layers and drawing code, PNG data, scaled
// images and thumbnails, and the pictures of the resource folder. Values from functions named
// Create or new belong to the caller; the Get values are kept by the library for the process.
//
// Bitmaps are made only for finite sizes of at least one and at most kCGImageMaxSide pixels a side
// (sizes are truncated to whole pixels); other sizes answer null. Main thread only.
#pragma once

#include "drawing/sketchwork/export.h"
#include "platform/appkit/color.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/views/layer.h"

#include <functional>

extern "C" {
// A generic RGB colour of the components.
SKETCHWORK_EXPORT CGColorRef CGColorCreateFromComponents(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
// Opaque black and white, made once.
SKETCHWORK_EXPORT CGColorRef CGColorGetBlackColor(void);
SKETCHWORK_EXPORT CGColorRef CGColorGetWhiteColor(void);
// A grey of that level and alpha.
SKETCHWORK_EXPORT CGColorRef CGColorCreateGrayColor(CGFloat gray, CGFloat alpha);
// The nearest even whole number: twice the nearest whole number to half of x (halves away from 0).
SKETCHWORK_EXPORT CGFloat ZBEvenRoundedNumber(CGFloat x);
// Each coordinate taken to the nearest whole number (halves away from zero).
SKETCHWORK_EXPORT CGPoint ZBEvenRoundedPoint(CGPoint point);

// The PNG picture in the file; null when it cannot be read as one.
SKETCHWORK_EXPORT CGImageRef ZBCreateCGImageFromFile(CFStringRef path);
// The picture of that name: a path when it begins with "/", else the resource folder's picture
// (its "@2x" form first on a screen of backing scale above 1). Kept for the process after the first
// load; null with a log line when missing or unreadable.
SKETCHWORK_EXPORT CGImageRef ZBGetCGImageNamed(CFStringRef name);

// The image encoded in the type: "public.png", the platform's one encoder; null for other types.
SKETCHWORK_EXPORT CFDataRef ZBImageDataWithCGImage(CGImageRef image, CFStringRef typeIdentifier);
// PNG data of what the bitmap context holds; null for other contexts.
SKETCHWORK_EXPORT CFDataRef ZBPNGDataWithContext(CGContextRef context);
// PNG data of the layer rendered, y down, into a bitmap of the size; null with a log line when the
// bitmap cannot be made.
SKETCHWORK_EXPORT CFDataRef ZBPNGDataWithLayerImageSize(CALayer* layer, CGSize size);
// PNG data of the image drawn at the scale (sides rounded, halves away from zero).
SKETCHWORK_EXPORT CFDataRef ZBPNGDataWithCGImageScale(CGImageRef image, CGFloat scale);
// The image drawn opaque (transparent parts black) at the scale.
SKETCHWORK_EXPORT CGImageRef CGImageCreateScaledWithCGImage(CGImageRef image, CGFloat scale);
// A side × side opaque thumbnail: the image scaled so that its shorter side fits, centred, its
// longer side cut equally on both ends.
SKETCHWORK_EXPORT CGImageRef CGImageCreateThumbnailWithCGImage(CGImageRef image, CGFloat side);

// An image of the layer's bounds size showing the layer, y down when flipped; null for a null layer
// or an empty size.
SKETCHWORK_EXPORT CGImageRef ZBCreateImageWithLayerFlipped(CALayer* layer, bool flipped);
// The same the right way up for the layer's own geometry.
SKETCHWORK_EXPORT CGImageRef ZBCreateImageWithLayer(CALayer* layer);
SKETCHWORK_EXPORT CGImageRef ZBCreateFlippedImageWithLayer(CALayer* layer);
// The layer rendered y down into a bitmap of the size, and the same mirrored top to bottom.
SKETCHWORK_EXPORT CGImageRef ZBCreateLayerImageWithSize(CALayer* layer, CGSize size);
SKETCHWORK_EXPORT CGImageRef ZBCreateFlippedLayerImageWithSize(CALayer* layer, CGSize size);
}

class SKETCHWORK_EXPORT ZBQuartzUtilities {
public:
    ZBQuartzUtilities() = delete;
    using Drawer = std::function<void(CGContextRef context)>;

    // A new image of the size (truncated to whole pixels) holding what the drawer drew on a
    // transparent bitmap, y down when flipped; null with a log line when the bitmap cannot be made.
    static CGImageRef newCGImageWithSize(CGSize size, const Drawer& drawer, bool flipped = false);
    // The layer rendered y down into a bitmap of the size.
    static CGImageRef newCGImageWithSize_layer(CGSize size, CALayer* layer);
    // The image of PNG data; null when the data is no PNG image.
    static CGImageRef newCGImageFromPNGData(CFDataRef data);
};
