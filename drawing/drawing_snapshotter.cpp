#include "drawing/drawing_snapshotter.h"

#include "core/cocoa_support.h"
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
    if (!drawing_ || !includeForeground_)
        return;
    visualDrawing_ = CFRef<ZBVisualDrawing*>::adopt(new ZBVisualDrawing());
    visualDrawing_->setDrawing(drawing_.get());
    visualDrawing_->hideKnobs();
}

KQDrawingSnapshotter::~KQDrawingSnapshotter()
{
    for (CGContextRef context : frames_)
        CGContextRelease(context);
}

CGContextRef KQDrawingSnapshotter::nextFrame(std::size_t width, std::size_t height) const
{
    CGContextRef& frame = frames_[nextFrame_];
    nextFrame_ = (nextFrame_ + 1) % frames_.size();
    if (!frame)
        frame = CGBitmapContextCreate(width, height);
    return frame;
}

CGImageRef KQDrawingSnapshotter::createImageAtTime(double seconds) const
{
    if (!drawing_)
        return nullptr;
    const auto width = static_cast<std::size_t>(std::lround(drawing_->size().width));
    const auto height = static_cast<std::size_t>(std::lround(drawing_->size().height));
    CGContextRef context = nextFrame(width, height);
    if (!context)
        return nullptr;
    const auto w = static_cast<CGFloat>(width);
    const auto h = static_cast<CGFloat>(height);
    if (includeBackground_)
        drawBackground(context, w, h);
    else
        CGContextClearRect(context, CGRectMake(0, 0, w, h));
    if (visualDrawing_ && visualDrawing_->layer()) {
        drawing_->setCurrentTime(seconds);
        visualDrawing_->setBounds(CGRectMake(0, 0, w, h));
        CGContextSaveGState(context);
        CGContextTranslateCTM(context, 0, h);
        CGContextScaleCTM(context, 1, -1);
        visualDrawing_->layer()->renderInContext(context);
        CGContextRestoreGState(context);
    }
    return CGBitmapContextCreateImage(context);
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
