#include "drawing/drawing_snapshotter.h"

#include "core/cocoa_support.h"
#include "drawing/sketchwork/managing_timeline.h"
#include "drawing/sketchwork/object_list.h"
#include "drawing/sketchwork/timeline_instance.h"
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

std::vector<std::pair<double, double>> KQDrawingSnapshotter::spansOf(const ZBFramedObject* object) const
{
    std::vector<std::pair<double, double>> spans;
    CFArrayRef events = drawing_->timeline()->events();
    for (CFIndex e = 0; object && e < CFArrayGetCount(events); ++e) {
        const auto* event = sketchwork::objectAt<ZBManagingTimelineEvent>(events, e);
        if (!event || event->managedObject() != object)
            continue;
        for (CFIndex i = 0; i < CFArrayGetCount(event->instances()); ++i) {
            const auto* span = sketchwork::objectAt<ZBTimelineInstance>(event->instances(), i);
            spans.emplace_back(span->startTime(), span->startTime() + span->duration());
        }
    }
    return spans;
}

std::vector<KQDrawingSnapshotter::ObjectPicture> KQDrawingSnapshotter::objectPictures() const
{
    std::vector<ObjectPicture> pictures;
    if (!drawing_)
        return pictures;
    const CGFloat width = std::round(drawing_->size().width);
    const CGFloat height = std::round(drawing_->size().height);
    if (width < 1 || height < 1)
        return pictures;
    const double end = drawing_->duration();
    if (includeBackground_) {
        CGContextRef context = CGBitmapContextCreate(static_cast<std::size_t>(width), static_cast<std::size_t>(height));
        drawBackground(context, width, height);
        pictures.push_back({CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(context)), CGRectMake(0, 0, width, height),
                            {{0, end}}});
        CGContextRelease(context);
    }
    if (!visualDrawing_ || !visualDrawing_->layer())
        return pictures;
    visualDrawing_->setBounds(CGRectMake(0, 0, width, height));
    // Every object shown, each pictured where the drawing's picture lays it, in the same order.
    CFArrayRef objects = drawing_->drawingObjects();
    for (CFIndex i = 0; i < CFArrayGetCount(objects); ++i)
        sketchwork::objectAt<ZBFramedObject>(objects, i)->setAnimatedVisible(true);
    std::vector<CALayer*> order;
    for (const CFRef<CALayer*>& layer : visualDrawing_->layer()->sublayers())
        order.push_back(layer.get());
    std::stable_sort(order.begin(), order.end(), [](const CALayer* a, const CALayer* b) { return a->zPosition() < b->zPosition(); });
    for (CALayer* layer : order) {
        const ZBVisualFramedObject* visual = nullptr;
        for (const CFRef<ZBVisualFramedObject*>& candidate : visualDrawing_->visualDrawingObjects())
            if (candidate->layer() == layer)
                visual = candidate.get();
        auto* object = visual ? dynamic_cast<ZBFramedObject*>(const_cast<ZBVisualFramedObject*>(visual)->dataObject()) : nullptr;
        const std::vector<std::pair<double, double>> spans = spansOf(object);   // none for a layer of no object
        const CGRect frame = layer->frame();
        const CGFloat left = std::floor(frame.origin.x);
        const CGFloat top = std::floor(frame.origin.y);
        const auto w = static_cast<std::size_t>(std::ceil(frame.origin.x + frame.size.width - left));
        const auto h = static_cast<std::size_t>(std::ceil(frame.origin.y + frame.size.height - top));
        if (spans.empty() || w == 0 || h == 0)
            continue;
        CGContextRef context = CGBitmapContextCreate(w, h);
        if (!context)
            continue;
        // As the drawing's picture is made: turned to run downwards, the layer at its frame.
        CGContextTranslateCTM(context, 0, static_cast<CGFloat>(h));
        CGContextScaleCTM(context, 1, -1);
        CGContextTranslateCTM(context, frame.origin.x - left, frame.origin.y - top);
        if (layer->isGeometryFlipped()) {
            CGContextTranslateCTM(context, 0, frame.size.height);
            CGContextScaleCTM(context, 1, -1);
        }
        layer->renderInContext(context);
        pictures.push_back({CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(context)),
                            CGRectMake(left, top, static_cast<CGFloat>(w), static_cast<CGFloat>(h)), spans});
        CGContextRelease(context);
    }
    return pictures;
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
