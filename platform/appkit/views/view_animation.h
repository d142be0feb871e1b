// View animations: views (and windows) moved and resized to end frames over a duration, without
// blocking the run loop. Frames step on a timer of the run loop, measured by the clock service
// (clock.h); a duration of 0 (or less) sets the end frames at once. The delegate is told when the
// end frames are reached. A running animation keeps itself and its targets alive. Main thread only.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"

#include <vector>

// One target (a view, or a window when the view is null) and the frame it ends with (the view's
// frame in its superview, or the window's frame on screen). A window that fades out keeps its
// frame: its alpha falls to 0 and, at the end, it is ordered out.
struct NSViewAnimationStep {
    CFRef<NSView*> view;
    CFRef<NSWindow*> window;
    NSRect endFrame{};
    bool fadeOut = false;

    static NSViewAnimationStep forView(NSView* view, NSRect endFrame);
    static NSViewAnimationStep forWindow(NSWindow* window, NSRect endFrame);
    static NSViewAnimationStep fadingOutWindow(NSWindow* window);
};

class NSViewAnimation;

// Not retained by the animation.
class NSAnimationDelegate {
public:
    virtual ~NSAnimationDelegate() = default;
    virtual void animationDidEnd(NSViewAnimation* animation) = 0;
    // Told when a running animation was stopped before its end.
    virtual void animationDidStop(NSViewAnimation* animation) {}
};

class NSViewAnimation : public NSObject {
public:
    // The creator holds one reference.
    explicit NSViewAnimation(std::vector<NSViewAnimationStep> steps);
    ~NSViewAnimation() override;
    CFTypeID typeID() const override;

    const std::vector<NSViewAnimationStep>& viewAnimations() const { return steps_; }
    double duration() const { return duration_; }
    void setDuration(double seconds) { duration_ = seconds; }
    NSAnimationDelegate* delegate() const { return delegate_; }
    void setDelegate(NSAnimationDelegate* delegate) { delegate_ = delegate; }

    // Starts from the targets' frames now; nothing while it runs.
    void startAnimation();
    // Leaves the targets where they are now and tells the delegate; nothing unless it runs.
    void stopAnimation();
    bool isAnimating() const { return timer_.get() != nullptr; }

private:
    void step();
    void setFrames(double progress);
    void finish();

    std::vector<NSViewAnimationStep> steps_;
    std::vector<NSRect> startFrames_;
    std::vector<CGFloat> startAlphas_;
    double duration_ = 0.5;
    double startTime_ = 0;
    NSAnimationDelegate* delegate_ = nullptr;
    CFRef<NSTimer*> timer_;
};
