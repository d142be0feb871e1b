#include "toolbar_window.h"

#include "fade_views.h"
#include "platform/cf/clock.h"
#include "platform/appkit/event.h"
#include "platform/appkit/views/view.h"
#include "ui/windows/best_screen.h"

#include <algorithm>

namespace {

constexpr double kAnimationStepSeconds = 0.01;

}  // namespace

CFRef<NSTimer*> KQAnimateValue(CGFloat start, CGFloat target, double seconds, std::function<void(CGFloat)> set,
                               std::function<void()> done)
{
    const double began = platform::clock().uptimeSeconds();
    auto step = [start, target, seconds, began, set = std::move(set), done = std::move(done)](NSTimer* timer) {
        const double progress = seconds <= 0 ? 1.0 : std::min(1.0, (platform::clock().uptimeSeconds() - began) / seconds);
        set(start + (target - start) * progress);
        if (progress < 1.0)
            return;
        timer->invalidate();
        if (done)
            done();
    };
    return CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(kAnimationStepSeconds, true, std::move(step)));
}

NSPoint KQToolbarWindowDraggedOrigin(NSRect frame, NSRect visible, NSPoint initial, NSPoint location, bool locked)
{
    CGFloat y = frame.origin.y + (location.y - initial.y);
    if (y + frame.size.height > visible.origin.y + visible.size.height)
        y = visible.origin.y + visible.size.height - frame.size.height;
    else if (y < visible.origin.y)
        y = visible.origin.y;
    CGFloat x = frame.origin.x + (location.x - initial.x);
    if (locked) {
        if (x < visible.origin.x)
            x = visible.origin.x;
        else if (x + frame.size.width > visible.origin.x + visible.size.width)
            x = visible.origin.x + visible.size.width - frame.size.width;
    }
    return {x, y};
}

KQToolbarWindow::KQToolbarWindow(NSRect contentRect) : KQWindow(contentRect, NSWindowStyleMaskBorderless)
{
    setAlphaValue(1.0);
    setOpaque(false);
    setLevel(NSFloatingWindowLevel);
    // Clicks reach the window through its content.
    const CFRef<NSView*> content = CFRef<NSView*>::adopt(new NSView(contentRect));
    NSWindow_setContentView(this, content.get());
}

KQToolbarWindow::~KQToolbarWindow()
{
    cancelFadeTimer();
    stopAnimation();
}

void KQToolbarWindow::mouseDown(const NSEvent* event)
{
    initialLocation_ = event->locationInWindow();
}

void KQToolbarWindow::mouseDragged(const NSEvent* event)
{
    const SInt32 screen = SCREEN___Get_Best_Screen_to_fit_NSWindow_on__1109(this);
    if (screen < 0)
        return;
    setFrameOrigin(KQToolbarWindowDraggedOrigin(frame(), q_SCREEN__Get_Available_Screen_NSRect(screen), initialLocation_,
                                                event->locationInWindow(), lockedToScreen_));
}

void KQToolbarWindow::fadeIn()
{
    cancelFadeTimer();
    orderFront();
    animateAlpha(1.0, ZBFloatingControlViewLightUpDuration, false);
}

void KQToolbarWindow::fadeOut()
{
    animateAlpha(0.0, ZBFloatingControlViewFadeDownDuration, true);
}

void KQToolbarWindow::fadeOutWithDelay()
{
    cancelFadeTimer();
    fadeTimer_ = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(
        ZBMovieViewFloatingControlsAutoHideTimerInterval, false, [this](NSTimer*) {
            fadeTimer_ = {};
            fadeOut();
        }));
}

void KQToolbarWindow::animateAlpha(CGFloat target, double seconds, bool orderOutAtEnd)
{
    stopAnimation();
    animation_ = KQAnimateValue(alphaValue(), target, seconds, [this](CGFloat alpha) { setAlphaValue(alpha); },
                                [this, orderOutAtEnd] {
                                    animation_ = {};
                                    if (orderOutAtEnd) {
                                        orderOut();
                                        setAlphaValue(1.0);
                                    }
                                });
}

void KQToolbarWindow::cancelFadeTimer()
{
    if (fadeTimer_)
        fadeTimer_->invalidate();
    fadeTimer_ = {};
}

void KQToolbarWindow::stopAnimation()
{
    if (animation_)
        animation_->invalidate();
    animation_ = {};
}

void DoMenu_Show_Toolbar_Window()
{
    static KQToolbarWindow* window = nullptr;
    static KQSlidesUpView* panel = nullptr;
    constexpr CGFloat kWidth = 240, kHeight = 80, kPanelHeight = 40;
    if (!NSWindow::isLive(window)) {
        const NSRect area = q_SCREEN__Get_Available_Screen_NSRect(0);
        window = new KQToolbarWindow(NSMakeRect(area.origin.x + (area.size.width - kWidth) / 2,
                                                area.origin.y + area.size.height - kHeight, kWidth, kHeight));
        const CFRef<KQSlidesUpView*> strip =
            CFRef<KQSlidesUpView*>::adopt(new KQSlidesUpView(NSMakeRect(0, 0, kWidth, kPanelHeight)));
        NSWindow_contentView(window)->addSubview(strip.get());
        panel = strip.get();
    }
    if (window->isVisible()) {
        window->fadeOutWithDelay();
        return;
    }
    window->fadeIn();
    panel->startFade();
}
