#include "drawing/drawing_window.h"

#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "core/main_thread.h"
#include "core/text/translation.h"
#include "drawing/drawing_document.h"
#include "drawing/services.h"
#include "drawing/properties_host.h"
#include "drawing/drawing_settings_sheet.h"
#include "drawing/drawing_toolbar.h"
#include "movie/movie_control.h"
#include "platform/appkit/services/beep.h"
#include "platform/appkit/event.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/views/view_frame_notices.h"
#include "platform/appkit/views/window_frame_autosave.h"
#include "ui/dialogs/progress_window_controller.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

namespace {

constexpr CGFloat kInitialSide = 300;
constexpr NSSize kMinimumContent{100, 20};
char KQDrawingSizeChangedContext;
char KQDrawingMaintainAspectRatioChangedContext;
char KQDrawingDurationChangedContext;
const CFStringRef kDurationItemIdentifier = CFSTR("drawingWindow.toolbar.duration");

struct ToolbarButton {
    CFStringRef identifier;
    CFStringRef label;
    CFStringRef image;
    CFStringRef action;
};

// The toolbar's buttons, in their order.
const ToolbarButton kToolbarButtons[] = {
    {CFSTR("drawingWindow.toolbar.makeMovie"), CFSTR("Movie"), CFSTR("icon-make-movie"), CFSTR("makeMovie:")},
    {CFSTR("drawingWindow.toolbar.organiser"), CFSTR("Organizer"), CFSTR("icon-organizer"), CFSTR("sendToOrganiser:")},
    {CFSTR("drawingWindow.toolbar.sorter"), CFSTR("Sorter"), CFSTR("icon-sorter"), CFSTR("sendToSorter:")},
    {CFSTR("drawingWindow.toolbar.print"), CFSTR("Print"), CFSTR("icon-print"), CFSTR("print:")},
    {CFSTR("drawingWindow.toolbar.drawingToolbar"), CFSTR("Tools"), CFSTR("drawingToolbar"), CFSTR("showDrawingToolbar:")},
    {CFSTR("drawingWindow.toolbar.inspector"), CFSTR("Inspector"), CFSTR("icon-inspector"), CFSTR("showInspector:")},
    {CFSTR("drawingWindow.toolbar.settings"), CFSTR("Settings"), CFSTR("icon-settings"), CFSTR("showSettings:")},
};

bool isAction(CFStringRef action, CFStringRef name) { return action && CFEqual(action, name); }

// The file name of a movie made from the window: its title's last path component without extension.
CFRef<CFStringRef> movieFileName(NSWindow* window)
{
    const std::string title = window && window->title() ? CFStringToUTF8(window->title()) : std::string();
    std::string name = std::filesystem::path(title).filename().stem().string();
    if (name.empty())
        name = "Drawing";
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name));
}

void presentError(CFStringRef description)
{
    NSDocument::presentError(kq_errorWithDescription(description));
}

}  // namespace

// ---- the window ----

void KQDrawingWindow::sendEvent(const NSEvent* event)
{
    if (!interceptOptionShiftKeyCombo(event))
        KQWindow::sendEvent(event);
}

bool KQDrawingWindow::interceptOptionShiftKeyCombo(const NSEvent* event)
{
    if (!event || event->type() != NSEventTypeKeyDown)
        return false;
    const NSEventModifierFlags both = NSEventModifierFlagOption | NSEventModifierFlagShift;
    if ((event->modifierFlags() & both) != both || !event->charactersIgnoringModifiers())
        return false;
    const auto lower = CFRef<CFMutableStringRef>::adopt(
        CFStringCreateMutableCopy(kCFAllocatorDefault, 0, event->charactersIgnoringModifiers()));
    CFStringLowercase(lower.get(), nullptr);
    if (!CFEqual(lower.get(), CFSTR("d")) && !CFEqual(lower.get(), CFSTR("s")))
        return false;
    if (NSResponder* delegate = NSMenu::actionResponder())
        delegate->tryToPerform_with(CFSTR("toggleDrawingToolbar:"), nullptr);
    return true;
}

// ---- the controller ----

KQDrawingWindowController::KQDrawingWindowController()
{
    auto* window = new KQDrawingWindow(NSMakeRect(0, 0, kInitialSide, kInitialSide),
                                       NSWindowStyleMaskTitled | NSWindowStyleMaskClosable |
                                           NSWindowStyleMaskMiniaturizable | NSWindowStyleMaskResizable);
    window->setReleasedWhenClosed(false);
    auto* content = new NSView(NSMakeRect(0, 0, kInitialSide, kInitialSide));
    NSWindow_setContentView(window, content);
    view_ = CFRef<KQDrawingView*>::adopt(new KQDrawingView(content->bounds()));
    view_->setKeepAllObjectsVisible(true);
    view_->setSelectionController(CFRef<ZBSelectionController*>::adopt(new ZBSelectionController).get());
    view_->setToolkit(KQDrawingToolbarWindowController::sharedDrawingToolbarController()->toolkit());
    inspectorHost_ = CFRef<KQDrawingInspectorHost*>::adopt(KQDrawingInspectorHost::newWithDrawingView(view_.get(), false, true));
    view_->setInspectorFocusOwner(inspectorHost_.get());
    view_->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    NSView_setPostsFrameChangedNotifications(view_.get(), true);
    content->addSubview(view_.get());
    content->release();
    makeToolbarItems();
    window->setToolbar(toolbar_.get());
    window->setContentMinSize(kMinimumContent);
    NSWindow_center(window);
    initWithWindow(window);
    window->release();
    setShouldCloseDocument(true);
    frameObserver_ = NSNotificationCenter::defaultCenter()->addObserver(
        NSViewFrameDidChangeNotification, view_.get(), [this](const NSNotification&) { contentViewFrameDidChange(); });
    // The drawing, not the duration field, takes the keys when the window first shows.
    keyObserver_ = NSNotificationCenter::defaultCenter()->addObserver(
        NSWindowDidBecomeKeyNotification, window, [this, alive = alive_](const NSNotification&) {
            NSNotificationCenter::defaultCenter()->removeObserver(keyObserver_);
            keyObserver_ = 0;
            dispatch_async_main([this, alive] {
                if (*alive && this->window())
                    NSWindow_makeFirstResponder(this->window(), view_.get());
            });
        });
}

KQDrawingWindowController::~KQDrawingWindowController()
{
    view_->setInspectorFocusOwner(nullptr);
    *alive_ = false;
    NSNotificationCenter::defaultCenter()->removeObserver(frameObserver_);
    if (keyObserver_)
        NSNotificationCenter::defaultCenter()->removeObserver(keyObserver_);
    stopObservingDrawing();
    if (movieMakerThread_) {
        movieMakerThread_->setDelegate(nullptr);
        movieMakerThread_->cancel();
    }
}

void KQDrawingWindowController::makeToolbarItems()
{
    toolbar_ = CFRef<NSToolbar*>::adopt(new NSToolbar(CFSTR("drawingWindow.toolbar")));
    std::map<std::string, CFRef<NSToolbarItem*>> buttons;
    std::vector<CFStringRef> allowed;
    for (const ToolbarButton& button : kToolbarButtons) {
        const auto item = CFRef<NSToolbarItem*>::adopt(new NSToolbarItem(button.identifier));
        CFStringRef label = KQTranslate(button.label, CFSTR("drawing window toolbar item label"));
        item->setLabel(label);
        item->setPaletteLabel(label);
        item->setImage(NSImage::imageNamed(button.image));
        item->setTarget(this);
        item->setAction(button.action);
        buttons[CFStringToUTF8(button.identifier)] = item;
        allowed.push_back(button.identifier);
    }
    durationItem_ = CFRef<KQDrawingWindowDurationToolbarItem*>::adopt(new KQDrawingWindowDurationToolbarItem(kDurationItemIdentifier));
    CFStringRef label = KQTranslate(CFSTR("Duration"), CFSTR("drawings window toolbar item label"));
    durationItem_->setLabel(label);
    durationItem_->setPaletteLabel(label);
    durationItem_->setDurationBinding([this](double seconds) {
        if (KQDrawing* drawing = view_->drawing())
            drawing->setDuration(seconds);
    });
    buttons[CFStringToUTF8(kDurationItemIdentifier)] = CFRef<NSToolbarItem*>::retain(durationItem_.get());
    allowed.push_back(kDurationItemIdentifier);
    for (CFStringRef standard : {NSToolbarSeparatorItemIdentifier, NSToolbarSpaceItemIdentifier, NSToolbarFlexibleSpaceItemIdentifier})
        allowed.push_back(standard);
    // Shown in this order; Print, after them, only once the user adds it.
    const std::vector<CFStringRef> shown = {kToolbarButtons[0].identifier, kToolbarButtons[1].identifier,
                                            kToolbarButtons[2].identifier, NSToolbarFlexibleSpaceItemIdentifier,
                                            kDurationItemIdentifier,       kToolbarButtons[4].identifier,
                                            kToolbarButtons[5].identifier, kToolbarButtons[6].identifier};
    for (CFStringRef identifier : shown) {
        if (const auto found = buttons.find(CFStringToUTF8(identifier)); found != buttons.end())
            toolbar_->addItem(found->second.get());
        else
            toolbar_->addItem(CFRef<NSToolbarItem*>::adopt(new NSToolbarItem(identifier)).get());
    }
    toolbar_->addItem(buttons[CFStringToUTF8(kToolbarButtons[3].identifier)].get());
    toolbar_->setAllowedItemIdentifiers(allowed);
    toolbar_->setDefaultItemIdentifiers(shown);
    toolbar_->setAllowsUserCustomization(true);
    toolbar_->setAutosavesConfiguration(true);
}

void KQDrawingWindowController::setDocument(NSDocument* document)
{
    auto* drawingDocument = dynamic_cast<KQDrawingDocument*>(document);
    if (document && !drawingDocument) {
        core::cocoa::assertionFailed("[document isKindOfClass:[KQDrawingDocument class]]");
        return;
    }
    stopObservingDrawing();
    KQWindowController::setDocument(document);
    view_->setDrawing(drawingDocument ? drawingDocument->drawing() : nullptr);
    if (!drawingDocument)
        return;
    synchronizeWindowTitleWithDocumentName();
    observeDrawing(drawingDocument->drawing());
}

KQDrawingDocument* KQDrawingWindowController::drawingDocument() const
{
    return dynamic_cast<KQDrawingDocument*>(document());
}

void KQDrawingWindowController::observeDrawing(KQDrawing* drawing)
{
    observedDrawing_ = CFRef<KQDrawing*>::retain(drawing);
    addObserver_forKeyPath_options_context(drawing, this, CFSTR("size"), NSKeyValueObservingOptionInitial,
                                           &KQDrawingSizeChangedContext);
    addObserver_forKeyPath_options_context(drawing, this, CFSTR("maintainAspectRatio"),
                                           NSKeyValueObservingOptionInitial, &KQDrawingMaintainAspectRatioChangedContext);
    addObserver_forKeyPath_options_context(drawing, this, CFSTR("duration"), NSKeyValueObservingOptionInitial,
                                           &KQDrawingDurationChangedContext);
}

void KQDrawingWindowController::stopObservingDrawing()
{
    if (!observedDrawing_)
        return;
    removeObserver_forKeyPath_context(observedDrawing_.get(), this, CFSTR("size"), &KQDrawingSizeChangedContext);
    removeObserver_forKeyPath_context(observedDrawing_.get(), this, CFSTR("maintainAspectRatio"),
                                      &KQDrawingMaintainAspectRatioChangedContext);
    removeObserver_forKeyPath_context(observedDrawing_.get(), this, CFSTR("duration"), &KQDrawingDurationChangedContext);
    observedDrawing_ = {};
}

void KQDrawingWindowController::observeValueForKeyPath_ofObject_change_context(CFStringRef, NSObject*, CFDictionaryRef,
                                                                             void* context)
{
    if (context == &KQDrawingSizeChangedContext && !isAnimating_)
        resizeWindowToFitDrawingSize();
    else if (context == &KQDrawingMaintainAspectRatioChangedContext)
        setWindowAspectRatio();
    else if (context == &KQDrawingDurationChangedContext && observedDrawing_)
        durationItem_->setDuration(observedDrawing_->duration());
}

void KQDrawingWindowController::resizeWindowToFitDrawingSize()
{
    const KQDrawing* drawing = view_->drawing();
    NSWindow* shown = window();
    if (!drawing || !shown)
        return;
    const CGSize size = drawing->size();
    const NSRect old = shown->frame();
    NSRect frame = shown->frameRectForContentRect(NSMakeRect(0, 0, size.width, size.height));
    frame.origin.x = old.origin.x;
    frame.origin.y = old.origin.y + old.size.height - frame.size.height;
    isAnimating_ = true;
    shown->setFrame_display(frame, shown->isVisible());
    isAnimating_ = false;
}

void KQDrawingWindowController::setWindowAspectRatio()
{
    const KQDrawing* drawing = view_->drawing();
    if (drawing && drawing->maintainAspectRatio())
        aspectRatio_ = NSSize{drawing->size().width, drawing->size().height};
    else
        aspectRatio_ = NSSize{0, 0};
}

void KQDrawingWindowController::contentViewFrameDidChange()
{
    KQDrawing* drawing = view_->drawing();
    if (isAnimating_ || !drawing)
        return;
    NSSize size = view_->frame().size;
    if (aspectRatio_.width > 0 && aspectRatio_.height > 0)
        size.height = std::round(size.width * aspectRatio_.height / aspectRatio_.width);
    drawing->setSize(CGSizeMake(size.width, size.height));
    if (size.height != view_->frame().size.height || drawing->size().height != size.height ||
        drawing->size().width != size.width)
        resizeWindowToFitDrawingSize();
}

bool KQDrawingWindowController::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (isAction(action, CFSTR("makeMovie:")))
        makeMovie();
    else if (isAction(action, CFSTR("cancelMakingMovie:")))
        cancelMakingMovie();
    else if (isAction(action, CFSTR("print:"))) {
        if (commitTextEditing() && drawingDocument())
            drawingDocument()->printDocument();
    } else if (isAction(action, CFSTR("showDrawingToolbar:"))) {
        if (commitTextEditing())
            showDrawingToolbar();
    } else if (isAction(action, CFSTR("showInspector:"))) {
        if (commitTextEditing()) {
            NSWindow_makeFirstResponder(window(), view_.get());
            window()->makeKeyAndOrderFront();
            drawingServices().showInspector();
        }
    } else if (isAction(action, CFSTR("showSettings:"))) {
        if (commitTextEditing())
            showSettings();
    } else if (isAction(action, CFSTR("sendToOrganiser:"))) {
        if (commitTextEditing())
            sendToOrganiser();
    } else if (isAction(action, CFSTR("sendToSorter:"))) {
        if (commitTextEditing())
            sendToSorter();
    } else {
        return KQWindowController::tryToPerform_with(action, sender);
    }
    return true;
}

bool KQDrawingWindowController::commitTextEditing()
{
    if (view_->textObjectBeingEdited())
        view_->commitEditing();
    if (!view_->textObjectBeingEdited())
        return true;
    NSBeep();
    return false;
}

void KQDrawingWindowController::showDrawingToolbar()
{
    KQDrawingToolbarWindowController* palette = KQDrawingToolbarWindowController::sharedDrawingToolbarController();
    palette->positionInsideView(view_.get());
    palette->setVisible(true);
}

void KQDrawingWindowController::showSettings()
{
    if (view_->drawing())
        KQDrawingSettingsSheetController::beginSheetForDrawing_window(view_->drawing(), window());
}

void KQDrawingWindowController::sendToOrganiser()
{
    KQDrawing* drawing = view_->drawing();
    if (!drawing)
        return;
    drawingServices().logDrawingAction("sendToOrganizer", drawing->effectiveDuration());
    const auto picture = CFRef<CGImageRef>::adopt(view_->newImageOfDrawing());
    drawingServices().sendToOrganiser(picture.get(), drawing);
}

void KQDrawingWindowController::sendToSorter()
{
    KQDrawing* drawing = view_->drawing();
    if (!drawing)
        return;
    const auto picture = CFRef<CGImageRef>::adopt(view_->newImageOfDrawing());
    const KQSendToSorterResult result = drawingServices().sendToSorter(picture.get(), drawing);
    if (result == KQSendToSorterResult::sent) {
        drawingServices().logDrawingAction("sendToSorter", drawing->effectiveDuration());
        return;
    }
    const CFStringRef message = result == KQSendToSorterResult::noSorter ? CFSTR("Please create a sorter window.")
                                                                        : CFSTR("Please select a cell in the sorter window.");
    presentError(KQTranslate(message, CFSTR("error from drawing window 'send to sorter' toolbar item")));
}

void KQDrawingWindowController::makeMovie()
{
    if (!commitTextEditing())
        return;
    if (movieMakerThread_) {
        NSBeep();
        return;
    }
    KQDrawing* drawing = view_->drawing();
    if (!drawing)
        return;
    const double duration = drawing->effectiveDuration();
    if (duration <= 0) {
        presentError(KQTranslate(CFSTR("Drawing has zero duration"), CFSTR("drawing window 'make movie' error")));
        return;
    }
    drawingServices().logDrawingAction("makeMovie", duration);
    if (progress_) {
        core::cocoa::assertionFailed("_progressWindowController == nil");
        return;
    }
    progress_ = CFRef<ProgressWindowController_XB*>::adopt(new ProgressWindowController_XB);
    NSWindow* sheet = progress_->window();
    progress_->setCustomText(
        KQTranslate(CFSTR("Making movie..."), CFSTR("shown with drawing window 'make movie' progress bar")));
    progress_->setPercentDone(0);
    progress_->setIndeterminate(false);
    progress_->setCancellable(true);
    progress_->setCancelTarget(this);
    progress_->setCancelAction(CFSTR("cancelMakingMovie:"));
    if (sheet)
        window()->beginSheet(sheet);
    NSWindow* movieWindow = nullptr;
    QTMovie* settings = nullptr;
    WindowRef movieWindowRef = nullptr;
    Movie movie = nullptr;
    QTMOVIE__Get_Front_Movie_Window_and_Movie(movieWindow, settings, movieWindowRef, movie);
    movieMakerThread_ = CFRef<KQDrawingMovieMakerThread*>::adopt(
        KQDrawingMovieMakerThread::initWithDrawing_fileName_takeMovieSettingsFrom(drawing, movieFileName(window()).get(),
                                                                                 settings));
    if (!movieMakerThread_) {
        endProgressSheet();
        return;
    }
    movieMakerThread_->setDelegate(this);
    movieMakerThread_->start();
}

void KQDrawingWindowController::cancelMakingMovie()
{
    if (!movieMakerThread_) {
        core::cocoa::assertionFailed("_movieMakerThread");
        return;
    }
    movieMakerThread_->cancel();
}

void KQDrawingWindowController::movieMakerThread_changedPercentComplete(KQDrawingMovieMakerThread*, double fraction)
{
    if (progress_)
        progress_->setPercentDone(fraction);
}

void KQDrawingWindowController::endProgressSheet()
{
    if (!progress_)
        return;
    if (NSWindow* sheet = progress_->window()) {
        window()->endSheet(sheet);
        sheet->orderOut();
    }
    progress_ = {};
}

void KQDrawingWindowController::movieMakerThreadDidFinish(KQDrawingMovieMakerThread* thread)
{
    endProgressSheet();
    if (CFURLRef movie = thread->movieURL()) {
        FSRef file{};
        if (kq_fillFSRef(movie, &file))
            drawingServices().openMadeMovie(&file);
    } else if (CFErrorRef error = thread->error()) {
        const bool cancelled =
            CFEqual(CFErrorGetDomain(error), kCFErrorDomainCocoa) && CFErrorGetCode(error) == kNSUserCancelledError;
        if (!cancelled)
            NSDocument::presentError(error);
    }
    thread->setDelegate(nullptr);
    if (thread == movieMakerThread_.get())
        movieMakerThread_ = {};
}

NSWindow* getFrontDrawingWindow()
{
    const auto windows = NSWindow::orderedWindows();
    const auto found = std::find_if(windows.begin(), windows.end(), [](const NSWindow* window) {
        return dynamic_cast<KQDrawingWindowController*>(NSWindowController::controllerOfWindow(window)) != nullptr;
    });
    return found == windows.end() ? nullptr : *found;
}
