// The movie overlay window and its controller.
#include "movie_overlay_window.h"

#include "core/cocoa_support.h"
#include "drawing/drawing_overlay.h"
#include "movie/movie_view.h"
#include "movie/movie_controller_additions.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/event.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/views/view_frame_notices.h"
#include "platform/appkit/views/view_opacity.h"
#include "platform/appkit/views/window_state_notices.h"
#include "ui/beep_silencing_responder.h"

#include <algorithm>
#include <cmath>

namespace {

const char kOverlayTypeTag = 0;

constexpr NSEventModifierFlags kRearrangeFlags = NSEventModifierFlagOption | NSEventModifierFlagShift;

// The content rectangle in screen coordinates of a rectangle in the window's coordinates.
NSRect toScreen(NSWindow* window, NSRect rect)
{
    const NSRect content = window->contentRectForFrameRect(window->frame());
    return NSOffsetRect(rect, content.origin.x, content.origin.y);
}

// Clear pixels all over the window's backing, so that only its views show.
void clearBackground(NSWindow* window)
{
    NSGraphicsContext* graphics = NSGraphicsContext::graphicsContextWithWindow(window);
    if (!graphics)
        return;
    const NSSize size = window->contentRectForFrameRect(window->frame()).size;
    CGContextClearRect(graphics->CGContext(), NSMakeRect(0, 0, size.width, size.height));
    graphics->flushGraphics();
}

// The same mouse event, at the point in another window's coordinates.
NSEvent* movedTo(const NSEvent* event, NSPoint location, NSWindow* window)
{
    return NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
        event->type(), location, event->modifierFlags(), event->timestamp(), window->windowNumber(), nullptr, 0,
        event->clickCount(), 1);
}

}  // namespace

KQMovieOverlayWindow::KQMovieOverlayWindow(NSRect contentRect) : KQWindow(contentRect, NSWindowStyleMaskBorderless)
{
    setOpaque(false);
    NSWindow_setContentView(this, CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, contentRect.size.width,
                                                                               contentRect.size.height))).get());
}

void KQMovieOverlayWindow::sendEvent(const NSEvent* event)
{
    auto* controller = dynamic_cast<KQMovieOverlayWindowController*>(NSWindowController::controllerOfWindow(this));
    if (event && controller && event->type() == NSEventTypeLeftMouseDown) {
        QTMovieView__MD_AM_Y* movieView = controller->movieView();
        if ((event->modifierFlags() & kRearrangeFlags) == kRearrangeFlags && movieView && movieView->window()) {
            const NSPoint inHost = movieView->convertPoint_toView(event->locationInWindow(), nullptr);
            if (movieView->moveTracksAround(movedTo(event, inHost, movieView->window())))
                return;
        }
        controller->windowReceivedMouseDown();
    }
    KQWindow::sendEvent(event);
}

KQMovieOverlayWindowController* KQMovieOverlayWindowController::initWithMovieView_sourceType(QTMovieView__MD_AM_Y* movieView,
                                                                                              CFStringRef sourceType)
{
    if (!movieView) {
        core::cocoa::assertionFailed("movieView");
        return nullptr;
    }
    auto* controller = new KQMovieOverlayWindowController;
    controller->build(movieView);
    controller->drawingOverlay_ = CFRef<KQDrawingOverlayViewController*>::adopt(
        KQDrawingOverlayViewController::initWithMovieView_sourceType(movieView, sourceType));
    return controller;
}

void KQMovieOverlayWindowController::build(QTMovieView__MD_AM_Y* movieView)
{
    const auto window = CFRef<KQMovieOverlayWindow*>::adopt(new KQMovieOverlayWindow(NSMakeRect(0, 0, 300, 300)));
    initWithWindow(window.get());
    movieView_ = CFRef<QTMovieView__MD_AM_Y*>::retain(movieView);
    NSView* content = NSWindow_contentView(window.get());
    QTMovie* movie = movieView->movie();
    if (movie && QTMovie_KQMovieControllerAdditions::kq_isInFullScreenMode(movie)) {
        timelineController_ = CFRef<KQMovieFloatingControlsViewController*>::adopt(new KQMovieFloatingControlsViewController);
        content->addSubview(timelineController_->view());
        timelineController_->setBoard(KQMovieBoard::nonCachedMovieBoardWithQTMovie(movie));
        timelineController_->setMovie(movie);
        trackMouse(timelineController_.get());
    }
    movieController_ = CFRef<KQMovieFloatingControlsViewController*>::adopt(new KQMovieFloatingControlsViewController);
    content->addSubview(movieController_->view());
    movieController_->setMovie(movie);
    trackMouse(movieController_.get());
    if (KQFadeCloseButtonView* close = closeButton()) {
        closeButtonView_ = CFRef<KQFadeCloseButtonView*>::retain(close);
        content->addSubview(close);
        // The pointer over the movie reaches the movie's window, not this one: the button stays shown.
        close->stopFade();
        close->setMouseSensitive(false);
        NSView_setAlphaValue(close, 1);
    }

    NSView_setPostsFrameChangedNotifications(movieView, true);
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    observers_.push_back(centre->addObserver(NSViewFrameDidChangeNotification, movieView,
                                             [this](const NSNotification&) { movieViewDidResize(); }));
    observers_.push_back(centre->addObserver(NSWindowDidChangeOcclusionStateNotification, movieView->window(),
                                             [this](const NSNotification&) { followHost(); }));
    movieViewDidResize();
    window->setNextResponder(KQBeepSilencingResponder::defaultBeepSilencingResponder());
}

void KQMovieOverlayWindowController::trackMouse(KQMovieFloatingControlsViewController* controls)
{
    const NSTrackingAreaOptions options =
        NSTrackingMouseEnteredAndExited | NSTrackingMouseMoved | NSTrackingActiveAlways | NSTrackingInVisibleRect;
    if (controls == movieController_.get()) {
        movieTracking_ = CFRef<NSTrackingArea*>::adopt(new NSTrackingArea(NSZeroRect, options, controls));
        movieView_->addTrackingArea(movieTracking_.get());
    }
    const auto own = CFRef<NSTrackingArea*>::adopt(new NSTrackingArea(NSZeroRect, options, controls));
    controls->view()->addTrackingArea(own.get());
}

void KQMovieOverlayWindowController::dismiss(CFRef<KQMovieOverlayWindowController*>& overlay, NSWindow* host)
{
    if (!overlay)
        return;
    NSWindow* window = overlay->window();
    if (host)
        host->removeChildWindow(window);
    window->close();
    // A loop over the windows taken before may still ask the closed window.
    window->retain();
    core::cocoa::autoreleased(window);
    overlay = {};
}

KQMovieOverlayWindowController::~KQMovieOverlayWindowController()
{
    if (drawingOverlay_)
        drawingOverlay_->detachFromMovie();
    for (NSNotificationCenter::Token token : observers_)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
    if (movieTracking_)
        movieView_->removeTrackingArea(movieTracking_.get());
    for (const auto& controls : {movieController_, timelineController_}) {
        if (!controls)
            continue;
        controls->setMovie(nullptr);
        controls->view()->removeFromSuperview();
    }
    if (closeButtonView_)
        closeButtonView_->removeFromSuperview();
}

CFTypeID KQMovieOverlayWindowController::typeID() const
{
    return reinterpret_cast<CFTypeID>(&kOverlayTypeTag);
}

void KQMovieOverlayWindowController::movieViewDidResize()
{
    NSWindow* overlay = window();
    NSWindow* host = movieView_->window();
    if (!overlay || !host)
        return;
    const NSRect inHost = movieView_->convertRect_toView(movieView_->bounds(), nullptr);
    if (overlay->level() != host->level())
        overlay->setLevel(host->level());   // a child stays above its parent at any level
    overlay->setFrame_display(overlay->frameRectForContentRect(toScreen(host, inHost)), true);
    clearBackground(overlay);
    placeMovieControls();
    followHost();
}

void KQMovieOverlayWindowController::followHost()
{
    NSWindow* overlay = window();
    NSWindow* host = movieView_->window();
    if (!overlay || !host || host->isVisible() == overlay->isVisible())
        return;
    if (!host->isVisible()) {
        overlay->orderOut();
        return;
    }
    host->addChildWindow_ordered(overlay, NSWindowAbove);
    overlay->orderFront();
}

void KQMovieOverlayWindowController::placeMovieControls()
{
    const NSSize area = movieView_->bounds().size;
    for (KQMovieFloatingControlsViewController* controls : {movieController_.get(), timelineController_.get()}) {
        if (!controls)
            continue;
        controls->fitToWidth(area.width);
        NSView* panel = controls->view();
        const NSSize size = panel->frame().size;
        const CGFloat up = controls == timelineController_.get() ? size.height + 8 : 0;
        panel->setFrameOrigin({std::floor((area.width - size.width) / 2),
                               std::floor(std::max<CGFloat>(0, area.height - size.height) * 0.1 + up)});
    }
    if (closeButtonView_) {
        const NSSize size = closeButtonView_->frame().size;
        closeButtonView_->setFrameOrigin({std::floor(size.width), std::floor(area.height - 2 * size.height)});
    }
}

KQFadeCloseButtonView* KQMovieOverlayWindowController::closeButton()
{
    QTMovie* movie = movieView_ ? movieView_->movie() : nullptr;
    if (!movie || !QTMovie_KQMovieControllerAdditions::kq_isInFullScreenMode(movie))
        return nullptr;
    NSImage* image = NSImage::imageNamed(CFSTR("close22px"));
    const NSSize size = image ? image->size() : NSMakeSize(22, 22);
    const CGFloat height = movieView_->frame().size.height;
    auto* holder = new KQFadeCloseButtonView(
        NSMakeRect(std::floor(size.width), std::floor(height - 2 * size.height), size.width, size.height));
    const auto button = CFRef<NSButton*>::adopt(new NSButton(NSMakeRect(0, 0, size.width, size.height)));
    button->setImage(image);
    button->setButtonType(NSButtonTypeMomentaryChange);
    button->setBordered(false);
    button->setTarget(this);
    button->setAction(CFSTR("toggleFullScreenMode:"));
    holder->addSubview(button.get());
    return core::cocoa::autoreleased(holder);
}

bool KQMovieOverlayWindowController::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (action && CFStringCompare(action, CFSTR("toggleFullScreenMode:"), 0) == kCFCompareEqualTo) {
        // On the next turn: leaving full screen takes this controller and its button away.
        dispatch_async_main([movie = CFRef<QTMovie*>::retain(movieView_->movie())] {
            QTMovie_KQMovieControllerAdditions::kq_toggleFullScreenMode(movie.get());
        });
        return true;
    }
    return KQWindowController::tryToPerform_with(action, sender);
}

void KQMovieOverlayWindowController::windowReceivedMouseDown()
{
    NSWindow* host = movieView_->window();
    if (host && host->canBecomeMainWindow())
        host->makeMainWindow();
    if (host && host->canBecomeKeyWindow())
        host->makeKeyWindow();   // the overlay takes no keys: the movie's window does
}

NSObject* KQMovieOverlayInspectorFocusOwner(KQMovieOverlayWindowController* overlay)
{
    return overlay && overlay->drawingOverlay() ? overlay->drawingOverlay()->inspectorFocusOwner() : nullptr;
}
