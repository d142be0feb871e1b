#include "movie/window/fade_views.h"

#include "movie/window/toolbar_window.h"
#include "platform/appkit/color.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/main_queue.h"
#include "platform/appkit/view_animation.h"
#include "platform/appkit/window.h"

const CFStringRef KQFadeViewDidEnterNotification = CFSTR("FadeViewDidEnterNotifictation");
const CFStringRef KQFadeViewDidExitNotification = CFSTR("FadeViewDidExitNotifictation");

namespace {

constexpr CGFloat KQOverlayInfoViewBackgroundWhite = 0.0;
constexpr CGFloat KQOverlayInfoViewBackgoundAlpha = 0.4;
constexpr CGFloat KQOverlayInfoViewBorderLineWidth = 1.5;
constexpr CGFloat kBorderGrey = 0.5;

}  // namespace

// ---- Fade view ----

KQFadeView::KQFadeView(NSRect frame) : KQFloatingControlView(frame) {}

KQFadeView::~KQFadeView()
{
    removeFadeTimer();
}

void KQFadeView::startFade()
{
    fadeIn();
    removeFadeTimer();
    fadeTimer_ = CFRef<NSTimer*>::retain(
        NSTimer::scheduledTimerWithTimeInterval(ZBMovieViewFloatingControlsAutoHideTimerInterval, false, [this](NSTimer*) {
            fadeTimer_ = {};
            fadeOut();
        }));
}

void KQFadeView::stopFade()
{
    removeFadeTimer();
    fadeIn();
}

void KQFadeView::removeFadeTimer()
{
    if (fadeTimer_)
        fadeTimer_->invalidate();
    fadeTimer_ = {};
}

void KQFadeView::fadeIn()
{
    setHidden(false);
}

void KQFadeView::fadeOut()
{
    setHidden(true);
}

void KQFadeView::mouseEntered(const NSEvent*)
{
    NSNotificationCenter::defaultCenter()->postNotificationName(KQFadeViewDidEnterNotification, this);
    if (!mouseSensitive_)
        return;
    removeFadeTimer();
    fadeIn();
}

void KQFadeView::mouseExited(const NSEvent*)
{
    NSNotificationCenter::defaultCenter()->postNotificationName(KQFadeViewDidExitNotification, this);
    if (mouseSensitive_)
        startFade();
}

void KQFadeView::viewDidMoveToWindow()
{
    if (trackingArea_)
        return;
    trackingArea_ = CFRef<NSTrackingArea*>::adopt(new NSTrackingArea(
        bounds(), NSTrackingMouseEnteredAndExited | NSTrackingActiveAlways | NSTrackingInVisibleRect, this));
    addTrackingArea(trackingArea_.get());
}

// ---- Slides-up view ----

KQSlidesUpView::~KQSlidesUpView()
{
    *alive_ = false;
    removeObservers();
}

void KQSlidesUpView::viewDidMoveToSuperview()
{
    if (NSView* parent = superview())
        setFrame(NSMakeRect(0, 0, parent->frame().size.width, frame().size.height));
}

void KQSlidesUpView::viewDidMoveToWindow()
{
    KQFadeView::viewDidMoveToWindow();
    removeObservers();
    NSWindow* host = window();
    if (!host)
        return;
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    // Another panel of this window: on the next turn of the main queue.
    auto fromOther = [this, host](const NSNotification& notice, std::function<void()> then) {
        auto* other = static_cast<NSView*>(const_cast<void*>(notice.object()));
        if (!other || other == this || other->window() != host)
            return;
        dispatch_async_main([alive = std::weak_ptr<bool>(alive_), then = std::move(then)] {
            if (alive.lock())
                then();
        });
    };
    enterFadeObserver2 = center->addObserver(KQFadeViewDidEnterNotification, nullptr, [this, fromOther](const NSNotification& n) {
        fromOther(n, [this] {
            removeFadeTimer();
            setMouseSensitive(false);
        });
    });
    exitFadeObserver2 = center->addObserver(KQFadeViewDidExitNotification, nullptr,
                                            [this, fromOther](const NSNotification& n) { fromOther(n, [this] { startFade(); }); });
    windowCloseObserver2 =
        center->addObserver(NSWindowWillCloseNotification, host, [this](const NSNotification&) { removeObservers(); });
}

void KQSlidesUpView::removeObservers()
{
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    for (NSNotificationCenter::Token* token : {&enterFadeObserver2, &exitFadeObserver2, &windowCloseObserver2}) {
        if (*token != 0)
            center->removeObserver(*token);
        *token = 0;
    }
}

void KQSlidesUpView::fadeIn()
{
    removeFadeTimer();
    slideTo(0, ZBFloatingControlViewLightUpDuration);
}

void KQSlidesUpView::fadeOut()
{
    slideTo(-frame().size.height, ZBFloatingControlViewFadeDownDuration);
}

void KQSlidesUpView::slideTo(CGFloat y, double seconds)
{
    NSRect end = frame();
    end.origin = {0, y};
    const auto animation =
        CFRef<NSViewAnimation*>::adopt(new NSViewAnimation({NSViewAnimationStep::forView(this, end)}));
    animation->setDuration(seconds);
    animation->startAnimation();
}

void KQSlidesUpView::drawRect(NSRect dirtyRect)
{
    NSGraphicsContext* context = NSGraphicsContext::currentContext();
    CGContextClearRect(context ? context->CGContext() : nullptr, dirtyRect);
    NSColor::colorWithDeviceRed_green_blue_alpha(KQOverlayInfoViewBackgroundWhite, KQOverlayInfoViewBackgroundWhite,
                                                 KQOverlayInfoViewBackgroundWhite, KQOverlayInfoViewBackgoundAlpha)
        ->setFill();
    NSRectFill(bounds());
    NSColor::colorWithDeviceRed_green_blue_alpha(kBorderGrey, kBorderGrey, kBorderGrey, 1)->setFill();
    NSRectFill(NSMakeRect(0, bounds().size.height - KQOverlayInfoViewBorderLineWidth, bounds().size.width,
                          KQOverlayInfoViewBorderLineWidth));
}
