#include "fade_views.h"

#include "toolbar_window.h"
#include "platform/appkit/color.h"
#include "platform/appkit/cursor_hiding.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/tracking_events.h"
#include "platform/appkit/views/view_animation.h"
#include "platform/appkit/views/view_frame_notices.h"
#include "platform/appkit/views/view_opacity.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_state_notices.h"
#include "platform/toolbox/events.h"
#include "ui/accessibility_groups.h"

#include <algorithm>

const CFStringRef KQFadeViewDidEnterNotification = CFSTR("FadeViewDidEnterNotifictation");
const CFStringRef KQFadeViewDidExitNotification = CFSTR("FadeViewDidExitNotifictation");

namespace {

constexpr CGFloat KQOverlayInfoViewBackgroundWhite = 0.0;
constexpr CGFloat KQOverlayInfoViewBackgoundAlpha = 0.4;
constexpr CGFloat KQOverlayInfoViewBorderLineWidth = 1.5;
constexpr CGFloat kBorderGrey = 0.5;

}  // namespace

// ---- Fade view ----

KQFadeView::KQFadeView(NSRect frame) : KQDraggableView(frame) {}

KQFadeView::~KQFadeView()
{
    *alive_ = false;
    removeObservers();
    removeFadeTimer();
    if (opacityAnimation_)
        opacityAnimation_->invalidate();
    removeSuperViewTrackingArea();
}

void KQFadeView::later(std::function<void()> work)
{
    dispatch_async_main([alive = std::weak_ptr<bool>(alive_), work = std::move(work)] {
        if (const auto living = alive.lock(); living && *living)
            work();
    });
}

bool KQFadeView::isFromAnotherFadeViewOf(const NSNotification& notice, NSWindow* window) const
{
    auto* other = static_cast<const NSView*>(notice.object());
    return other && other != this && other->window() == window;
}

void KQFadeView::startFade()
{
    enableFade_ = true;
    calculateFadeWithDelay(true);
}

void KQFadeView::stopFade()
{
    enableFade_ = false;
}

void KQFadeView::animateOpacity(CGFloat target, double seconds)
{
    if (opacityAnimation_)
        opacityAnimation_->invalidate();
    opacityAnimation_ = KQAnimateValue(NSView_alphaValue(this), target, seconds,
                                       [this](CGFloat alpha) { NSView_setAlphaValue(this, alpha); });
}

void KQFadeView::fadeIn()
{
    removeFadeTimer();
    animateOpacity(1, ZBFloatingControlViewLightUpDuration);
    NSCursor_setHiddenUntilMouseMoves(false);
}

void KQFadeView::fadeOut()
{
    animateOpacity(0, ZBFloatingControlViewFadeDownDuration);
}

void KQFadeView::fadeOutWithDelay()
{
    removeFadeTimer();
    fadeTimer_ = CFRef<NSTimer*>::retain(
        NSTimer::scheduledTimerWithTimeInterval(ZBMovieViewFloatingControlsAutoHideTimerInterval, false, [this](NSTimer*) {
            fadeTimer_ = {};
            fadeOut();
            if (!mouseInsideAnotherFadeView_)
                NSCursor_setHiddenUntilMouseMoves(true);
        }));
}

void KQFadeView::removeFadeTimer()
{
    if (fadeTimer_)
        fadeTimer_->invalidate();
    fadeTimer_ = {};
}

bool KQFadeView::pointerIsInside() const
{
    NSWindow* host = window();
    if (!host)
        return false;
    Point global{};
    GetGlobalMouse(&global);
    const NSPoint onScreen{static_cast<CGFloat>(global.h), platform::mainScreenHeight() - global.v};
    const NSPoint inWindow{onScreen.x - host->frame().origin.x, onScreen.y - host->frame().origin.y};
    return NSPointInRect(convertPoint_fromView(inWindow, nullptr), bounds());
}

void KQFadeView::calculateFadeWithDelay(bool delay)
{
    mouseSensitive_ = false;
    if (pointerIsInside())
        return;
    mouseSensitive_ = true;
    if (delay)
        fadeOutWithDelay();
    fadeOut();
}

void KQFadeView::initialTrackingAreas()
{
    if (ownTrackingArea_)
        removeTrackingArea(ownTrackingArea_.get());
    ownTrackingArea_ = CFRef<NSTrackingArea*>::adopt(
        new NSTrackingArea(bounds(), NSTrackingMouseEnteredAndExited | NSTrackingActiveAlways | NSTrackingInVisibleRect, this));
    addTrackingArea(ownTrackingArea_.get());
    calculateSuperViewTrackingArea();
}

void KQFadeView::calculateSuperViewTrackingArea()
{
    NSView* parent = superview();
    if (!parent)
        return;
    removeSuperViewTrackingArea();
    superViewTrackingArea_ = CFRef<NSTrackingArea*>::adopt(new NSTrackingArea(
        parent->bounds(), NSTrackingMouseEnteredAndExited | NSTrackingMouseMoved | NSTrackingActiveAlways, this));
    parent->addTrackingArea(superViewTrackingArea_.get());
    trackedSuperview_ = CFRef<NSView*>::retain(parent);
}

void KQFadeView::removeSuperViewTrackingArea()
{
    if (superViewTrackingArea_ && trackedSuperview_)
        trackedSuperview_->removeTrackingArea(superViewTrackingArea_.get());
    superViewTrackingArea_ = {};
    trackedSuperview_ = {};
}

void KQFadeView::viewDidMoveToSuperview()
{
    KQDraggableView::viewDidMoveToSuperview();
    enableFade_ = true;
    if (!window())
        NSView_setAlphaValue(this, 0);
}

void KQFadeView::viewDidMoveToWindow()
{
    NSWindow* host = window();
    removeObservers();
    if (!host) {
        removeSuperViewTrackingArea();
        return;
    }
    later([this] {
        if (!window() || observers_.empty())   // gone from the window, or the window closed, meanwhile
            return;
        initialTrackingAreas();
        if (KQAccessibility::validForAutomateTesting())
            exposeToInterfaceTests();
    });
    installObservers(host);
    if (enableFade_)
        calculateFadeWithDelay(false);
    if (opacityAnimation_)
        opacityAnimation_->invalidate();
    NSView_setAlphaValue(this, mouseSensitive_ ? 0 : 1);
}

void KQFadeView::exposeToInterfaceTests()
{
    NSWindow* host = window();
    if (!host)
        return;
    if (!accessibilityElement_) {
        accessibilityElement_ =
            CFRef<NSAccessibilityElement*>::adopt(new NSAccessibilityElement(NSAccessibilityRole::button, CFSTR("fadeView")));
        accessibilityElement_->setIdentifier(CFSTR("fadeView"));
    }
    NSRect onScreen = convertRect_toView(bounds(), nullptr);
    onScreen.origin.x += host->frame().origin.x;
    onScreen.origin.y += host->frame().origin.y;
    accessibilityElement_->setFrame(onScreen);
    std::vector<NSAccessibilityElement*> elements = NSWindow_accessibilityElements(host);
    if (std::find(elements.begin(), elements.end(), accessibilityElement_.get()) == elements.end()) {
        elements.push_back(accessibilityElement_.get());
        NSWindow_setAccessibilityElements(host, elements);
    }
}

void KQFadeView::installObservers(NSWindow* host)
{
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    // Another fade view of this window: on a later turn of the main queue.
    auto fromOther = [this, host](const NSNotification& notice, bool inside) {
        if (!isFromAnotherFadeViewOf(notice, host))
            return;
        later([this, inside] {
            mouseInsideAnotherFadeView_ = inside;
            if (inside)
                NSCursor_setHiddenUntilMouseMoves(false);
        });
    };
    observers_ = {
        center->addObserver(NSWindowWillStartLiveResizeNotification, host,
                            [this](const NSNotification&) {
                                mouseSensitive_ = false;
                                removeFadeTimer();
                                NSCursor_setHiddenUntilMouseMoves(false);
                            }),
        center->addObserver(NSWindowDidEndLiveResizeNotification, host,
                            [this](const NSNotification&) {
                                calculateSuperViewTrackingArea();
                                mouseSensitive_ = true;
                                calculateFadeWithDelay(true);
                            }),
        center->addObserver(NSWindowDidEnterFullScreenNotification, host,
                            [this](const NSNotification&) {
                                calculateSuperViewTrackingArea();
                                mouseSensitive_ = true;
                            }),
        center->addObserver(NSWindowDidExitFullScreenNotification, host,
                            [this](const NSNotification&) {
                                calculateSuperViewTrackingArea();
                                mouseSensitive_ = true;
                                calculateFadeWithDelay(true);
                            }),
        center->addObserver(NSWindowWillCloseNotification, host, [this](const NSNotification&) { windowWillClose(); }),
        center->addObserver(KQFadeViewDidEnterNotification, nullptr,
                            [fromOther](const NSNotification& notice) { fromOther(notice, true); }),
        center->addObserver(KQFadeViewDidExitNotification, nullptr,
                            [fromOther](const NSNotification& notice) { fromOther(notice, false); }),
    };
    if (NSView* parent = superview()) {
        NSView_setPostsFrameChangedNotifications(parent, true);
        observers_.push_back(center->addObserver(NSViewFrameDidChangeNotification, parent, [this](const NSNotification&) {
            if (superview())
                calculateSuperViewTrackingArea();
        }));
    }
}

void KQFadeView::removeObservers()
{
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    for (const NSNotificationCenter::Token token : observers_)
        center->removeObserver(token);
    observers_.clear();
}

void KQFadeView::windowWillClose()
{
    mouseSensitive_ = false;
    if (ownTrackingArea_)
        removeTrackingArea(ownTrackingArea_.get());
    ownTrackingArea_ = {};
    removeSuperViewTrackingArea();
    removeObservers();
    removeFadeTimer();
}

bool KQFadeView::isOverSuperview(const NSEvent* event) const
{
    const NSTrackingArea* area = NSEvent_trackingArea(event);
    return area && area == superViewTrackingArea_.get();
}

void KQFadeView::mouseMoved(const NSEvent*)
{
    if (!mouseSensitive_ || !enableFade_)
        return;
    fadeIn();
    fadeOutWithDelay();
}

void KQFadeView::mouseEntered(const NSEvent* event)
{
    if (!enableFade_ || isOverSuperview(event))
        return;
    NSNotificationCenter::defaultCenter()->postNotificationName(KQFadeViewDidEnterNotification, this);
    mouseSensitive_ = false;
    fadeIn();
}

void KQFadeView::mouseExited(const NSEvent* event)
{
    if (!enableFade_)
        return;
    if (isDragging()) {
        waitingForDragEnd_ = true;
        return;
    }
    mouseSensitive_ = true;
    if (isOverSuperview(event)) {
        removeFadeTimer();
        fadeOut();
        NSCursor_setHiddenUntilMouseMoves(false);
        return;
    }
    NSNotificationCenter::defaultCenter()->postNotificationName(KQFadeViewDidExitNotification, this);
    fadeOutWithDelay();
}

void KQFadeView::draggingDidChange()
{
    if (!waitingForDragEnd_ || isDragging())
        return;
    waitingForDragEnd_ = false;
    mouseSensitive_ = true;
    calculateFadeWithDelay(false);
    NSCursor_setHiddenUntilMouseMoves(false);
}

// ---- Slides-up view ----

KQSlidesUpView::~KQSlidesUpView()
{
    removeObservers();
}

// It shows by sliding: its opacity stays 1.
void KQSlidesUpView::viewDidMoveToSuperview()
{
    KQFadeView::viewDidMoveToSuperview();
    NSView_setAlphaValue(this, 1);
    if (NSView* parent = superview())
        setFrame(NSMakeRect(0, 0, parent->frame().size.width, frame().size.height));
}

void KQSlidesUpView::viewDidMoveToWindow()
{
    KQFadeView::viewDidMoveToWindow();
    NSView_setAlphaValue(this, 1);
    removeObservers();
    NSWindow* host = window();
    if (!host)
        return;
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    // Another panel of this window: on the next turn of the main queue.
    auto fromOther = [this, host](const NSNotification& notice, std::function<void()> then) {
        if (isFromAnotherFadeViewOf(notice, host))
            later(std::move(then));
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
    NSCursor_setHiddenUntilMouseMoves(false);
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
