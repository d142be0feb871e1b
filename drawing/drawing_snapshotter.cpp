#include "drawing/drawing_snapshotter.h"

#include "core/cocoa_support.h"
#include "drawing/drawing_shape.h"
#include "platform/appkit/graphics.h"

#include <algorithm>
#include <cmath>

namespace {

// The image's rectangle scaled to fit the bounds, centred.
CGRect fitted(CGFloat width, CGFloat height, CGImageRef image)
{
    const auto imageWidth = static_cast<CGFloat>(CGImageGetWidth(image));
    const auto imageHeight = static_cast<CGFloat>(CGImageGetHeight(image));
    const CGFloat scale = std::min(width / imageWidth, height / imageHeight);
    return CGRectMake((width - imageWidth * scale) / 2, (height - imageHeight * scale) / 2, imageWidth * scale,
                      imageHeight * scale);
}

}  // namespace

std::unique_ptr<KQDrawingSnapshotter> KQDrawingSnapshotter::initWithDrawing_includeBackground_includeForeground(
    const KQDrawing* drawing, bool includeBackground, bool includeForeground)
{
    if (!drawing) {
        core::cocoa::assertionFailed("drawing");
        return nullptr;
    }
    return std::unique_ptr<KQDrawingSnapshotter>(new KQDrawingSnapshotter(drawing, includeBackground, includeForeground));
}

KQDrawingSnapshotter::KQDrawingSnapshotter(const KQDrawing* drawing, bool includeBackground, bool includeForeground)
    : drawing_(CFRef<KQDrawing*>::adopt(drawing->copy())),
      includeBackground_(includeBackground),
      includeForeground_(includeForeground)
{
}

CGImageRef KQDrawingSnapshotter::createImageAtTime(double seconds) const
{
    const double time = std::min(std::max(seconds, 0.0), drawing_->duration());
    const auto width = static_cast<std::size_t>(std::lround(drawing_->width()));
    const auto height = static_cast<std::size_t>(std::lround(drawing_->height()));
    CGContextRef context = CGBitmapContextCreate(width, height);
    if (!context)
        return nullptr;
    const auto w = static_cast<CGFloat>(width);
    const auto h = static_cast<CGFloat>(height);
    if (includeBackground_)
        drawBackground(context, w, h);
    if (includeForeground_) {
        // Drawing points run from the top left.
        CGContextTranslateCTM(context, 0, h);
        CGContextScaleCTM(context, 1, -1);
        const CFMutableArrayRef objects = drawing_->objects();
        for (CFIndex i = 0; i < CFArrayGetCount(objects); ++i) {
            const auto object = KQDrawingShape::fromValue(CFArrayGetValueAtIndex(objects, i));
            if (object && object->isShownAt(time))
                object->draw(context);
        }
    }
    CGImageRef image = CGBitmapContextCreateImage(context);
    CGContextRelease(context);
    return image;
}

void KQDrawingSnapshotter::drawBackground(CGContextRef context, CGFloat width, CGFloat height) const
{
    const CGRect all = CGRectMake(0, 0, width, height);
    CGContextSetRGBFillColor(context, 1, 1, 1, 1);
    CGContextFillRect(context, all);
    const ZBFill* fill = drawing_->backgroundFill();
    if (fill->fillType() == ZBFillTypeColor) {
        const CGFloat* rgba = CGColorGetComponents(fill->fillColor()->CGColor());
        CGContextSetRGBFillColor(context, rgba[0], rgba[1], rgba[2], rgba[3]);
        CGContextFillRect(context, all);
    } else if (fill->fillType() == ZBFillTypeImage && fill->fillImage()) {
        CGImageRef image = fill->fillImage()->imageObject();
        const CGRect placed = fill->imageFillType() == ZBImageFillTypeScaleToFit
                                  ? fitted(width, height, image)
                                  : CGRectMake(0, height - static_cast<CGFloat>(CGImageGetHeight(image)),
                                               static_cast<CGFloat>(CGImageGetWidth(image)),
                                               static_cast<CGFloat>(CGImageGetHeight(image)));
        CGContextDrawImage(context, placed, image);
    }
}
