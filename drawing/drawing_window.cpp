#include "drawing/drawing_window.h"

#include "core/cocoa_support.h"
#include "drawing/drawing_document.h"
#include "platform/appkit/window_frame_autosave.h"

namespace {

constexpr CGFloat kInitialSide = 300;
constexpr NSSize kMinimumContent{100, 20};

}  // namespace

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
    NSRect frame = shown->frameRectForContentRect(NSMakeRect(0, 0, drawing->size().width, drawing->size().height));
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
