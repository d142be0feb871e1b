// Fading panels over a movie.
//
// A fade view is a draggable panel that shows itself (opacity 1 in 0.1 s) when the mouse moves
// over its superview (the movie), fades out (opacity 0 in 0.5 s) 1.5 s after the mouse stopped and
// hides the pointer then, and fades out at once when the pointer leaves the superview. While the
// pointer is over the panel it stays shown. A live resize of the window makes it ignore the mouse
// until the resize ends; the window's full-screen changes rebuild its tracking of the superview.
// It tells the other fade views of its window when the pointer enters and leaves it; the pointer
// stays shown while it is over any of them. stopFade freezes it as it is until startFade. Under
// automated interface tests it shows as a button "fadeView" of its window.
//
// A slides-up view is a fade view that lies along the bottom edge of its superview and slides up
// into sight instead of appearing, and down out of sight instead of hiding; while another fading
// panel of its window has the mouse, it stays as it is. Main thread only.
#pragma once

#include "draggable_view.h"
#include "platform/appkit/accessibility.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/timer.h"

#include <memory>

extern const CFStringRef KQFadeViewDidEnterNotification;   // object: the panel
extern const CFStringRef KQFadeViewDidExitNotification;    // object: the panel

class KQFadeView : public KQDraggableView {
public:
    explicit KQFadeView(NSRect frame);
    ~KQFadeView() override;

    // While set, mouse movement over the superview shows the panel.
    bool isMouseSensitive() const { return mouseSensitive_; }
    void setMouseSensitive(bool sensitive) { mouseSensitive_ = sensitive; }
    bool isFadeEnabled() const { return enableFade_; }
    bool isMouseInsideAnotherFadeView() const { return mouseInsideAnotherFadeView_; }

    // Fading on, then the fade rule with delay.
    void startFade();
    // Fading off: the panel keeps its opacity whatever the mouse does.
    void stopFade();
    // Cancels the delayed fade-out, goes to opacity 1 in 0.1 s and shows the pointer.
    virtual void fadeIn();
    // Goes to opacity 0 in 0.5 s.
    virtual void fadeOut();
    // Fades out 1.5 s from now (a later call replaces it) and hides the pointer then, unless it is
    // over another fade view of the window.
    void fadeOutWithDelay();
    // Cancels the delayed fade-out.
    void removeFadeTimer();
    bool hasFadeTimer() const { return fadeTimer_.get() != nullptr; }

    // The fade rule: nothing while the pointer is over the panel; else mouse sensitive, the
    // delayed fade-out armed when asked, and a fade-out now.
    void calculateFadeWithDelay(bool delay);
    // The panel's own area and the one over the superview's bounds.
    virtual void initialTrackingAreas();
    void calculateSuperViewTrackingArea();
    void removeSuperViewTrackingArea();

    void viewDidMoveToSuperview() override;
    void viewDidMoveToWindow() override;
    void mouseMoved(const NSEvent* event) override;
    void mouseEntered(const NSEvent* event) override;
    void mouseExited(const NSEvent* event) override;
    void draggingDidChange() override;

protected:
    // Runs on a later turn of the main queue while this view lives.
    void later(std::function<void()> work);
    // Whether the notice comes from another fade view of the window.
    bool isFromAnotherFadeViewOf(const NSNotification& notice, NSWindow* window) const;

private:
    bool isOverSuperview(const NSEvent* event) const;
    bool pointerIsInside() const;
    void animateOpacity(CGFloat target, double seconds);
    void installObservers(NSWindow* window);
    void removeObservers();
    void windowWillClose();
    // Under automated interface tests: a button "fadeView" among the window's elements.
    void exposeToInterfaceTests();

    bool mouseSensitive_ = true;
    bool enableFade_ = false;
    bool mouseInsideAnotherFadeView_ = false;
    bool waitingForDragEnd_ = false;
    CFRef<NSTrackingArea*> ownTrackingArea_;
    CFRef<NSTrackingArea*> superViewTrackingArea_;
    // Kept alive while it holds the area, which names this view as its owner; released when the
    // area is removed (leaving the window, the window closing, destruction).
    CFRef<NSView*> trackedSuperview_;
    std::vector<NSNotificationCenter::Token> observers_;
    CFRef<NSTimer*> fadeTimer_;
    CFRef<NSTimer*> opacityAnimation_;
    CFRef<NSAccessibilityElement*> accessibilityElement_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class KQSlidesUpView : public KQFadeView {
public:
    using KQFadeView::KQFadeView;
    ~KQSlidesUpView() override;

    // A strip as wide as the superview along its bottom edge.
    void viewDidMoveToSuperview() override;
    // Follows the other panels of the window until the window closes.
    void viewDidMoveToWindow() override;
    // Slides to y 0 in 0.1 s.
    void fadeIn() override;
    // Slides to y -height in 0.5 s, out of sight below the superview's bottom edge.
    void fadeOut() override;
    // Black at 0.4 alpha with a grey line 1.5 high along the top edge.
    void drawRect(NSRect dirtyRect) override;

private:
    void slideTo(CGFloat y, double seconds);
    void removeObservers();

    NSNotificationCenter::Token enterFadeObserver2 = 0;
    NSNotificationCenter::Token exitFadeObserver2 = 0;
    NSNotificationCenter::Token windowCloseObserver2 = 0;
};
