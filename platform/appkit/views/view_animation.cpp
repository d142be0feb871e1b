#include "platform/appkit/views/view_animation.h"

#include "platform/cf/clock.h"

#include <algorithm>

namespace {

constexpr double kStepSeconds = 1.0 / 60;

NSRect between(NSRect from, NSRect to, double t)
{
    auto mix = [t](CGFloat a, CGFloat b) { return a + (b - a) * t; };
    return NSMakeRect(mix(from.origin.x, to.origin.x), mix(from.origin.y, to.origin.y), mix(from.size.width, to.size.width),
                      mix(from.size.height, to.size.height));
}

}  // namespace

NSViewAnimationStep NSViewAnimationStep::forView(NSView* view, NSRect endFrame)
{
    return {CFRef<NSView*>::retain(view), {}, endFrame};
}

NSViewAnimationStep NSViewAnimationStep::forWindow(NSWindow* window, NSRect endFrame)
{
    return {{}, CFRef<NSWindow*>::retain(window), endFrame};
}

NSViewAnimationStep NSViewAnimationStep::fadingOutWindow(NSWindow* window)
{
    return {{}, CFRef<NSWindow*>::retain(window), window ? window->frame() : NSRect{}, true};
}

NSViewAnimation::NSViewAnimation(std::vector<NSViewAnimationStep> steps) : steps_(std::move(steps)) {}

NSViewAnimation::~NSViewAnimation()
{
    if (timer_)
        timer_->invalidate();
}

CFTypeID NSViewAnimation::typeID() const
{
    return 0x56414E49;   // 'VANI'
}

void NSViewAnimation::startAnimation()
{
    if (isAnimating())
        return;
    startFrames_.clear();
    startAlphas_.clear();
    for (const NSViewAnimationStep& s : steps_) {
        startFrames_.push_back(s.view ? s.view->frame() : s.window ? s.window->frame() : s.endFrame);
        startAlphas_.push_back(s.window ? s.window->alphaValue() : 1);
    }
    if (duration_ <= 0) {
        finish();
        return;
    }
    startTime_ = platform::clock().uptimeSeconds();
    const CFRef<NSViewAnimation*> keepAlive = CFRef<NSViewAnimation*>::retain(this);
    timer_ = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(kStepSeconds, true, [keepAlive](NSTimer*) {
        keepAlive->step();
    }));
    if (!timer_)
        finish();
}

void NSViewAnimation::step()
{
    const double progress = (platform::clock().uptimeSeconds() - startTime_) / duration_;
    if (progress < 1) {
        setFrames(std::max(0.0, progress));
        return;
    }
    const CFRef<NSViewAnimation*> keepAlive = CFRef<NSViewAnimation*>::retain(this);
    const CFRef<NSTimer*> timer = std::move(timer_);
    timer->invalidate();   // drops the timer's hold on the animation
    finish();
}

void NSViewAnimation::stopAnimation()
{
    if (!isAnimating())
        return;
    const CFRef<NSViewAnimation*> keepAlive = CFRef<NSViewAnimation*>::retain(this);
    const CFRef<NSTimer*> timer = std::move(timer_);
    timer->invalidate();
    if (delegate_)
        delegate_->animationDidStop(this);
}

void NSViewAnimation::setFrames(double progress)
{
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        const NSViewAnimationStep& s = steps_[i];
        if (s.fadeOut && s.window) {
            s.window->setAlphaValue(startAlphas_[i] * (1 - progress));
            if (progress >= 1)
                s.window->orderOut();
            continue;
        }
        const NSRect frame = between(startFrames_[i], s.endFrame, progress);
        if (s.view)
            s.view->setFrame(frame);
        else if (s.window)
            s.window->setFrame_display(frame, true);
    }
}

void NSViewAnimation::finish()
{
    const CFRef<NSViewAnimation*> keepAlive = CFRef<NSViewAnimation*>::retain(this);
    setFrames(1);
    if (delegate_)
        delegate_->animationDidEnd(this);
}
