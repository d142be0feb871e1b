// Fading panels over a movie. A fade view shows itself while the mouse is over it and hides 1.5 s
// after the mouse left; it tells the other panels of its window when the mouse enters and leaves
// it. A slides-up view is a fade view that lies along the bottom edge of its superview and slides
// up into sight instead of appearing, and down out of sight instead of hiding; while another
// fading panel of its window has the mouse, it stays as it is. Main thread only.
#pragma once

#include "movie/window/floating_control_views.h"
#include "platform/appkit/notification_center.h"
#include "platform/appkit/timer.h"

extern const CFStringRef KQFadeViewDidEnterNotification;   // object: the panel
extern const CFStringRef KQFadeViewDidExitNotification;    // object: the panel

class KQFadeView : public KQFloatingControlView {
public:
    explicit KQFadeView(NSRect frame);
    ~KQFadeView() override;

    // While set, the mouse entering shows the panel and leaving it starts the fade.
    bool isMouseSensitive() const { return mouseSensitive_; }
    void setMouseSensitive(bool sensitive) { mouseSensitive_ = sensitive; }
    // Fading on: shown now and faded out 1.5 s later.
    void startFade();
    // Fading off: shown, with no fade-out pending.
    void stopFade();
    // Cancels the pending fade-out.
    void removeFadeTimer();
    bool hasFadeTimer() const { return fadeTimer_.get() != nullptr; }
    // Show and hide (here: unhidden and hidden).
    virtual void fadeIn();
    virtual void fadeOut();

    void mouseEntered(const NSEvent* event) override;
    void mouseExited(const NSEvent* event) override;
    // Tracks the mouse over the whole panel.
    void viewDidMoveToWindow() override;

private:
    CFRef<NSTimer*> fadeTimer_;
    CFRef<NSTrackingArea*> trackingArea_;
    bool mouseSensitive_ = true;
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
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
