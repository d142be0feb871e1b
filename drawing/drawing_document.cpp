#include "drawing/drawing_document.h"

#include "drawing/drawing_window.h"

namespace {

constexpr double kDefaultWidth = 600;
constexpr double kDefaultHeight = 480;

}  // namespace

const CFStringRef KQDrawingDocumentType = CFSTR("KQDrawingDocumentType");

KQDrawingDocument::KQDrawingDocument() : drawing_(CFRef<KQDrawing*>::adopt(KQDrawing::make()))
{
    drawing_->setSize(CGSizeMake(kDefaultWidth, kDefaultHeight));
    setFileType(KQDrawingDocumentType);
}

KQDrawingDocument::~KQDrawingDocument() = default;

KQDrawingWindowController* KQDrawingDocument::drawingWindowController() const
{
    const auto& controllers = windowControllers();
    return controllers.empty() ? nullptr : dynamic_cast<KQDrawingWindowController*>(controllers.back());
}

void KQDrawingDocument::makeWindowControllers()
{
    const auto controller = CFRef<KQDrawingWindowController*>::adopt(new KQDrawingWindowController);
    addWindowController(controller.get());
}
