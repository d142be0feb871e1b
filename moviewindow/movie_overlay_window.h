// The movie overlay window: a borderless, transparent child window that lies exactly over the movie
// view of a movie window and carries the floating movie controls and, while the movie is presented
// full screen, the timeline controls and a close button that leaves full screen.
//
// The window shows only what its views cover, so the movie stays visible and takes the clicks
// that fall beside them. It follows every frame change of the movie view at once, also off
// screen. A left mouse-down with Option and Shift first goes to the rearranging of the angles of a
// multi-angle movie; any other left mouse-down makes the movie's window the main and key window
// before it reaches the controls.
//
// The owner (a movie display or source movie object) makes the controller, adds its window to the
// movie window as a child above it, and on destruction takes the child away, closes it and
// releases the controller; the controller does not release itself when its window closes.
// Main thread only.
#pragma once

#include "fade_views.h"
#include "floating_controls.h"
#include "ui/windows/window_bases.h"

#include <vector>

class KQDrawingOverlayViewController;
class QTMovieView__MD_AM_Y;

class KQMovieOverlayWindow : public KQWindow {
public:
    explicit KQMovieOverlayWindow(NSRect contentRect);

    // Nothing in it takes keys yet (there is no drawing layer), so the movie's window keeps them;
    // it never becomes the main window.
    bool canBecomeKeyWindow() const override { return false; }
    bool canBecomeMainWindow() const override { return false; }
    void sendEvent(const NSEvent* event) override;
};

// The fading holder of the close button; it draws nothing itself.
class KQFadeCloseButtonView : public KQFadeView {
public:
    using KQFadeView::KQFadeView;
    void drawRect(NSRect) override {}
};

class KQMovieOverlayWindowController : public KQWindowController {
public:
    // A controller over the movie view, owned by the caller; null (and a failed expectation
    // "movieView") without a view. The source type names the caller for the drawing over the movie.
    static KQMovieOverlayWindowController* initWithMovieView_sourceType(QTMovieView__MD_AM_Y* movieView,
                                                                       CFStringRef sourceType);
    // Takes the controller's window from the host's children, closes it and releases the
    // controller; the closed window lives on until the autorelease pool drains. Null does nothing.
    static void dismiss(CFRef<KQMovieOverlayWindowController*>& overlay, NSWindow* host);
    ~KQMovieOverlayWindowController() override;
    CFTypeID typeID() const override;

    QTMovieView__MD_AM_Y* movieView() const { return movieView_.get(); }
    KQMovieFloatingControlsViewController* movieController() const { return movieController_.get(); }
    // Only while the movie is presented full screen; else null.
    KQMovieFloatingControlsViewController* timelineController() const { return timelineController_.get(); }
    // The drawing over the movie view; null when it could not be made.
    KQDrawingOverlayViewController* drawingOverlay() const { return drawingOverlay_.get(); }
    // The close button holder made at construction; null outside full screen.
    KQFadeCloseButtonView* closeButtonView() const { return closeButtonView_.get(); }

    // Puts the window over the movie view's bounds and redisplays it.
    void movieViewDidResize();
    // A new close button holder (autoreleased) for a movie presented full screen, else null: the
    // image "close22px" one image width from the left and two image heights below the top.
    KQFadeCloseButtonView* closeButton();
    // Makes the movie view's window the main (and key) window when it can become so.
    void windowReceivedMouseDown();
    // "toggleFullScreenMode:" of the close button: the movie enters or leaves full screen.
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    bool releasesSelfWhenWindowCloses() const override { return false; }
    void translate() override {}

private:
    KQMovieOverlayWindowController() = default;
    void build(QTMovieView__MD_AM_Y* movieView);
    // The movie controls fitted to the movie's width, centred across it, a tenth of the free height
    // up from its bottom.
    void placeMovieControls();
    // The window shows and hides with the movie's window.
    void followHost();
    // The controls show while the mouse is over the movie or over them.
    void trackMouse(KQMovieFloatingControlsViewController* controls);

    CFRef<QTMovieView__MD_AM_Y*> movieView_;
    CFRef<KQMovieFloatingControlsViewController*> movieController_;
    CFRef<KQMovieFloatingControlsViewController*> timelineController_;
    CFRef<KQFadeCloseButtonView*> closeButtonView_;
    CFRef<KQDrawingOverlayViewController*> drawingOverlay_;
    CFRef<NSTrackingArea*> movieTracking_;
    std::vector<NSNotificationCenter::Token> observers_;
};

// The owner of the inspector of a movie window: that of the drawing over its movie; null without an
// overlay or a drawing. Not owned by the caller.
NSObject* KQMovieOverlayInspectorFocusOwner(KQMovieOverlayWindowController* overlay);
