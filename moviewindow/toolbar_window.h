// The toolbar window: a borderless floating window of movie tools that never becomes key, that the
// user moves by dragging anywhere in it, that stays inside its screen's usable area vertically
// (and horizontally when locked to the screen), and that fades in quickly and out slowly, also
// after a delay. Main thread only.
#pragma once

#include "drawing/floating_fade_timing.h"
#include "platform/appkit/services/timer.h"
#include "ui/windows/window_bases.h"

#include <functional>

// Steps a value from start to target over seconds on the run loop (every 0.01 s, by the clock
// service), calling set at each step and done, when given, at the end. The timer, to stop it early.
CFRef<NSTimer*> KQAnimateValue(CGFloat start, CGFloat target, double seconds, std::function<void(CGFloat)> set,
                               std::function<void()> done = {});

// The origin of a window of frame dragged from initial to location (both in the window), inside
// the visible area vertically, and horizontally too when locked.
NSPoint KQToolbarWindowDraggedOrigin(NSRect frame, NSRect visible, NSPoint initial, NSPoint location, bool locked);

class KQToolbarWindow : public KQWindow {
public:
    // Borderless, not opaque, at alpha 1 and at the floating level, with a plain content view.
    explicit KQToolbarWindow(NSRect contentRect);
    ~KQToolbarWindow() override;

    bool canBecomeKeyWindow() const override { return false; }
    void mouseDown(const NSEvent* event) override;
    void mouseDragged(const NSEvent* event) override;

    NSPoint initialLocation() const { return initialLocation_; }
    bool lockedToScreen() const { return lockedToScreen_; }
    void setLockedToScreen(bool locked) { lockedToScreen_ = locked; }

    // Cancels a delayed fade-out, brings the window to the front and raises its alpha to 1 in 0.1 s.
    void fadeIn();
    // Lowers the alpha to 0 in 0.5 s; at the end the window is ordered out at alpha 1.
    void fadeOut();
    // Fades out 1.5 s from now; a later call, or fadeIn, cancels the earlier one.
    void fadeOutWithDelay();
    bool hasPendingFadeOut() const { return fadeTimer_.get() != nullptr; }

private:
    void animateAlpha(CGFloat target, double seconds, bool orderOutAtEnd);
    void cancelFadeTimer();
    void stopAnimation();

    NSPoint initialLocation_{};
    bool lockedToScreen_ = false;
    CFRef<NSTimer*> fadeTimer_;
    CFRef<NSTimer*> animation_;
};

// The developer's toolbar window, made on first use at the top of the main screen's usable area
// with a sliding panel along its bottom: a hidden window fades in and its panel starts fading, a
// shown one fades out after the delay.
void DoMenu_Show_Toolbar_Window();
