#include "drawing/drawing_window.h"

#include "core/cocoa_support.h"
#include "drawing/drawing_document.h"
#include "drawing/sketchwork/fill.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/window_frame_autosave.h"

#include <algorithm>

namespace {

constexpr CGFloat kInitialSide = 300;
constexpr NSSize kMinimumContent{100, 20};

// The image's rectangle scaled to fit the bounds, centred.
NSRect fitted(NSRect bounds, std::size_t imageWidth, std::size_t imageHeight)
{
    const auto width = static_cast<CGFloat>(imageWidth);
    const auto height = static_cast<CGFloat>(imageHeight);
    const CGFloat scale = std::min(bounds.size.width / width, bounds.size.height / height);
    const CGFloat w = width * scale;
    const CGFloat h = height * scale;
    return NSMakeRect(bounds.origin.x + (bounds.size.width - w) / 2, bounds.origin.y + (bounds.size.height - h) / 2, w, h);
}

// The image of the drawing's background when it is an image fill; null otherwise.
CGImageRef backgroundImage(const KQDrawing* drawing)
{
    const ZBFill* fill = drawing ? drawing->backgroundFill() : nullptr;
    if (!fill || fill->fillType() != ZBFillTypeImage || !fill->fillImage())
        return nullptr;
    return fill->fillImage()->imageObject();
}

}  // namespace

void KQDrawingView::setDrawing(KQDrawing* drawing)
{
    drawing_ = CFRef<KQDrawing*>::retain(drawing);
    setNeedsDisplay(true);
}

void KQDrawingView::drawRect(NSRect)
{
    NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
    if (!graphics)
        return;
    CGContextRef context = graphics->CGContext();
    CGContextSetRGBFillColor(context, 1, 1, 1, 1);
    CGContextFillRect(context, bounds());
    if (CGImageRef image = backgroundImage(drawing_.get()))
        CGContextDrawImage(context, fitted(bounds(), CGImageGetWidth(image), CGImageGetHeight(image)), image);
}

KQDrawingWindowController::KQDrawingWindowController()
{
    auto* window = new KQDrawingWindow(NSMakeRect(0, 0, kInitialSide, kInitialSide),
                                       NSWindowStyleMaskTitled | NSWindowStyleMaskClosable |
                                           NSWindowStyleMaskMiniaturizable | NSWindowStyleMaskResizable);
    window->setReleasedWhenClosed(false);
    window->setContentMinSize(kMinimumContent);
    auto* content = new NSView(NSMakeRect(0, 0, kInitialSide, kInitialSide));
    NSWindow_setContentView(window, content);
    view_ = new KQDrawingView(content->bounds());
    view_->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    content->addSubview(view_);
    view_->release();
    content->release();
    NSWindow_center(window);
    initWithWindow(window);
    window->release();
    setShouldCloseDocument(true);
}

void KQDrawingWindowController::setDocument(NSDocument* document)
{
    auto* drawingDocument = dynamic_cast<KQDrawingDocument*>(document);
    if (document && !drawingDocument) {
        core::cocoa::assertionFailed("[document isKindOfClass:[KQDrawingDocument class]]");
        return;
    }
    KQWindowController::setDocument(document);
    view_->setDrawing(drawingDocument ? drawingDocument->drawing() : nullptr);
    if (!drawingDocument)
        return;
    synchronizeWindowTitleWithDocumentName();
    resizeWindowToFitDrawingSize();
}

KQDrawingDocument* KQDrawingWindowController::drawingDocument() const
{
    return dynamic_cast<KQDrawingDocument*>(document());
}

void KQDrawingWindowController::resizeWindowToFitDrawingSize()
{
    const KQDrawing* drawing = view_->drawing();
    NSWindow* shown = window();
    if (!drawing || !shown)
        return;
    const NSRect old = shown->frame();
    NSRect frame = shown->frameRectForContentRect(NSMakeRect(0, 0, drawing->width(), drawing->height()));
    frame.origin.x = old.origin.x;
    frame.origin.y = old.origin.y + old.size.height - frame.size.height;
    shown->setFrame_display(frame, true);
}

NSWindow* getFrontDrawingWindow()
{
    const auto windows = NSWindow::orderedWindows();
    const auto found = std::find_if(windows.begin(), windows.end(), [](const NSWindow* window) {
        return dynamic_cast<KQDrawingWindowController*>(NSWindowController::controllerOfWindow(window)) != nullptr;
    });
    return found == windows.end() ? nullptr : *found;
}
