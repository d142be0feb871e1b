#include "drawing/drawing_document.h"

#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "core/main_thread.h"
#include "core/print_settings.h"
#include "core/text/translation.h"
#include "drawing/services.h"
#include "drawing/drawing_toolbar.h"
#include "drawing/drawing_window.h"
#include "movie/movie_control.h"
#include "platform/appkit/services/document_controller.h"
#include "platform/appkit/services/key_value_observing.h"

#include <algorithm>
#include <mutex>

namespace {

constexpr CFTypeID kDrawingDocumentTypeID = 0x4B514444;   // 'KQDD'

// The keys whose changes mark the document edited, in the order they are observed.
const CFStringRef kDirtyingKeys[] = {CFSTR("size"), CFSTR("maintainAspectRatio"), CFSTR("duration")};
char KQDirtyingKeyPathChanged;

// The current size of the front movie window's movie; zero without one.
NSSize frontMovieSize()
{
    NSWindow* window = nullptr;
    QTMovie* qtMovie = nullptr;
    WindowRef windowRef = nullptr;
    Movie movie = nullptr;
    if (!QTMOVIE__Get_Front_Movie_Window_and_Movie(window, qtMovie, windowRef, movie) || !qtMovie)
        return {0, 0};
    return qtMovie->currentSize();
}

}  // namespace

const CFStringRef KQDrawingDocumentType = CFSTR("KQDrawingDocumentType");

KQDrawingDocument::KQDrawingDocument() : drawing_(CFRef<KQDrawing*>::adopt(KQDrawing::make()))
{
    setFileType(KQDrawingDocumentType);
    setupDrawing();
}

KQDrawingDocument::~KQDrawingDocument() { tearDownDrawing(); }

KQDrawingDocument* KQDrawingDocument::initWithType_error(CFStringRef, CFErrorRef*)
{
    if (!core::isMainThread()) {
        core::cocoa::assertionFailed("[NSThread isMainThread]");
        return nullptr;
    }
    auto* document = new KQDrawingDocument;
    const NSSize size = frontMovieSize();
    if (size.width != 0 || size.height != 0)
        document->drawing()->setSize(CGSizeMake(size.width, size.height));
    return document;
}

void KQDrawingDocument::registerDocumentType()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        NSDocumentController::sharedDocumentController()->registerDocumentType(
            KQDrawingDocumentType, {"qmdrawing"},
            []() -> NSDocument* { return initWithType_error(KQDrawingDocumentType, nullptr); });
    });
}

CFTypeID KQDrawingDocument::typeID() const { return kDrawingDocumentTypeID; }

KQDrawingWindowController* KQDrawingDocument::drawingWindowController() const
{
    const auto& controllers = windowControllers();
    if (controllers.empty())
        return nullptr;
    auto* controller = dynamic_cast<KQDrawingWindowController*>(controllers.back());
    if (!controller)
        core::cocoa::assertionFailed("[controller isKindOfClass:[KQDrawingWindowController class]]");
    return controller;
}

void KQDrawingDocument::setupDrawing()
{
    drawing_->setUndoManager(undoManager());
    for (CFStringRef key : kDirtyingKeys)
        addObserver_forKeyPath_options_context(drawing_.get(), this, key, 0, &KQDirtyingKeyPathChanged);
}

void KQDrawingDocument::tearDownDrawing()
{
    drawing_->setUndoManager(nullptr);
    for (CFStringRef key : kDirtyingKeys)
        removeObserver_forKeyPath_context(drawing_.get(), this, key, &KQDirtyingKeyPathChanged);
}

void KQDrawingDocument::observeValueForKeyPath_ofObject_change_context(CFStringRef, NSObject*, CFDictionaryRef,
                                                                       void* context)
{
    if (context == &KQDirtyingKeyPathChanged)
        updateChangeCount(NSChangeDone);
}

bool KQDrawingDocument::readFromData_ofType_error(CFDataRef data, CFStringRef typeName, CFErrorRef* error)
{
    if (!typeName || !CFEqual(typeName, KQDrawingDocumentType)) {
        core::cocoa::assertionFailed("[typeName isEqualToString:KQDrawingDocumentType]");
        return false;
    }
    CFErrorRef reason = nullptr;
    auto* drawing = dynamic_cast<KQDrawing*>(
        NSKeyedUnarchiver::unarchivedObjectOfClasses({&KQDrawing::kArchiveClass}, data, &reason));
    const auto failure = CFRef<CFErrorRef>::adopt(reason);
    if (!drawing) {
        const auto detail = CFRef<CFStringRef>::adopt(failure ? CFErrorCopyDescription(failure.get()) : nullptr);
        if (error) {
            *error = kq_errorWithDescription_longDescription(KQTranslate(CFSTR("Unrecognised file format"), nullptr),
                                                             detail.get());
            CFRetain(*error);
        }
        return false;
    }
    tearDownDrawing();
    drawing_ = CFRef<KQDrawing*>::retain(drawing);
    setupDrawing();
    return true;
}

CFDataRef KQDrawingDocument::dataOfType_error(CFStringRef typeName, CFErrorRef* error)
{
    if (!typeName || !CFEqual(typeName, KQDrawingDocumentType)) {
        core::cocoa::assertionFailed("[typeName isEqualToString:KQDrawingDocumentType]");
        return nullptr;
    }
    return NSKeyedArchiver::archivedDataWithRootObject(drawing_.get(), error);
}

void KQDrawingDocument::makeWindowControllers()
{
    const auto controller = CFRef<KQDrawingWindowController*>::adopt(new KQDrawingWindowController);
    addWindowController(controller.get());
    drawingServices().logWindowOpened("drawingWindow", nullptr);
}

void KQDrawingDocument::showWindows()
{
    NSDocument::showWindows();
    KQDrawingToolbarWindowController* palette = KQDrawingToolbarWindowController::sharedDrawingToolbarController();
    KQDrawingWindowController* controller = drawingWindowController();
    if (controller && !palette->isVisible()) {
        palette->positionInsideView(controller->drawingView());
        palette->setVisible(true);
    }
}

bool KQDrawingDocument::printDocument()
{
    KQDrawingWindowController* controller = drawingWindowController();
    const auto picture = CFRef<CGImageRef>::adopt(controller ? controller->drawingView()->newImageOfDrawing() : nullptr);
    PMPrintSession session = nullptr;
    if (!picture || PMCreateSession(&session) != kPMNoError)
        return false;
    kq_setGlobalPrintPreferences(session);
    Boolean accepted = false;
    bool printed = false;
    if (PMSetPageRange(session, 1, 1) == kPMNoError && PMSessionPrintDialog(session, &accepted) == kPMNoError &&
        accepted && PMSessionBeginCGDocument(session) == kPMNoError && PMSessionBeginPage(session) == kPMNoError) {
        CGContextRef context = nullptr;
        std::ignore = PMSessionGetCGGraphicsContext(session, &context);
        const CGSize size = CGSizeMake(CGImageGetWidth(picture.get()), CGImageGetHeight(picture.get()));
        const CGRect fitted = kq_maximallyFitContentOfSize(session, size);
        if (context)
            CGContextDrawImage(context, fitted, picture.get());
        printed = context && PMSessionEndPage(session) == kPMNoError && PMSessionEndDocument(session) == kPMNoError;
    }
    std::ignore = PMRelease(session);
    return printed;
}
