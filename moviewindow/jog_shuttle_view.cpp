#include "jog_shuttle_view.h"

#include "slider_cell.h"
#include "platform/appkit/color.h"
#include "platform/appkit/cursor.h"
#include "platform/appkit/gradient.h"
#include "platform/appkit/graphics.h"
#include "platform/cf/string.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr float kMaximumTurn = 45;
constexpr float kFastestRate = 8;
constexpr CGFloat kStepStripWidth = 10;

float degrees(double radians) { return static_cast<float>(radians * 180 / std::numbers::pi); }
double radians(double degrees) { return degrees * std::numbers::pi / 180; }

NSColor* grey(CGFloat white) { return NSColor::colorWithDeviceRed_green_blue_alpha(white, white, white, 1); }

}  // namespace

KQJogShuttleView::KQJogShuttleView(NSRect frame)
    : NSView(frame), frameWidth_(frame.size.width),
      degreesOnePixel_(frame.size.width > 0 ? degrees(std::asin(std::min(1.0, 1 / (0.55 * frame.size.width)))) : 0)
{
    auto* drag = new drag_tracker_WX();
    drag->setTrackWithSuperview(true);
    drag->setBeginTrackingAction(CFSTR("beginMouseDrag:"));
    auto* click = new click_tracker_WX();
    click->setSelectAction(CFSTR("selectAction:"));
    click->setAction(CFSTR("clickAction:"));
    click->setBeginContinuousAction(CFSTR("heldDownBegin:"));
    click->setUpdateContinuousAction(CFSTR("heldDownAction:"));
    click->setEndContinuousAction(CFSTR("heldDownEnd:"));
    auto* touch = new dual_touch_tracker_WX();
    touch->setBeginTrackingAction(CFSTR("dualTouchesBegan:"));
    for (input_tracker_WX* tracker : {static_cast<input_tracker_WX*>(drag), static_cast<input_tracker_WX*>(click),
                                      static_cast<input_tracker_WX*>(touch)}) {
        tracker->setCallbackTracker(this);
        inputTrackers_.adopt(tracker);
    }
    const auto area = CFRef<NSTrackingArea*>::adopt(new NSTrackingArea(
        bounds(), NSTrackingMouseEnteredAndExited | NSTrackingMouseMoved | NSTrackingActiveAlways | NSTrackingInVisibleRect, this));
    addTrackingArea(area.get());
}

KQJogShuttleView::~KQJogShuttleView()
{
    // The trackers may outlive the view in a caller's hands: they must not call back.
    for (const auto& tracker : inputTrackers_.trackers())
        tracker->setCallbackTracker(nullptr);
}

// ---- Geometry ----

CGFloat KQJogShuttleView::radius() const
{
    return 0.55 * frameWidth_;
}

CGFloat KQJogShuttleView::xAtDegrees(float angle) const
{
    return bounds().size.width / 2 + radius() * std::sin(radians(angle));
}

NSRect KQJogShuttleView::rectWithStartDegrees_endDegrees_height(float start, float end, CGFloat height) const
{
    const CGFloat left = xAtDegrees(std::min(start, end));
    const CGFloat right = xAtDegrees(std::max(start, end));
    return NSMakeRect(left, (bounds().size.height - height) / 2, right - left, height);
}

NSRect KQJogShuttleView::playButtonArea() const
{
    return rectWithStartDegrees_endDegrees_height(-10 * degreesOnePixel_, 10 * degreesOnePixel_, bounds().size.height);
}

bool KQJogShuttleView::delegatePlays() const
{
    return delegate_ && delegate_->jogShuttleisPlaying(const_cast<KQJogShuttleView*>(this));
}

int KQJogShuttleView::selectionWithPoint_rate(NSPoint p, float* rate) const
{
    const NSRect button = playButtonArea();
    const CGFloat right = button.origin.x + button.size.width;
    const CGFloat strip = delegatePlays() ? 0 : kStepStripWidth;
    float q = 0;
    int zone;
    if (NSPointInRect(p, button)) {
        zone = playButton;
    } else if (p.x <= button.origin.x) {
        const CGFloat left = button.origin.x - strip;
        zone = p.x < left ? backwardShuttle : stepBack;
        if (zone == backwardShuttle)
            q = std::max(-kFastestRate, static_cast<float>(std::ceil(-7 * (left - p.x) / left - 2)));
    } else {
        const CGFloat d = p.x - right - strip;
        zone = d > 0 ? forwardShuttle : stepForward;
        if (zone == forwardShuttle)
            q = std::min(kFastestRate, static_cast<float>(std::floor(7 * d / (bounds().size.width - right - strip) + 2)));
    }
    if (rate)
        *rate = q;
    return zone;
}

float KQJogShuttleView::movieRateFromWheelPosition() const
{
    float rate = 1;
    if (rotate_ < 0)
        rate = std::ceil(8 * rotate_ / kMaximumTurn) - 1;
    else if (rotate_ > 0)
        rate = 1 + std::floor(7 * rotate_ / kMaximumTurn + 1);
    return std::clamp(rate, -kFastestRate, kFastestRate);
}

float KQJogShuttleView::rotatePositionForMovieRate(float rate)
{
    if (rate < 0)
        return rate * kMaximumTurn / 8;
    if (rate == 0)
        return FLT_MAX;
    return rate < 1 ? 0 : (rate - 1) * kMaximumTurn / 7;
}

// ---- Events ----

void KQJogShuttleView::mouseDown(const NSEvent* event)
{
    const CFRef<KQJogShuttleView*> keep = CFRef<KQJogShuttleView*>::retain(this);
    inputTrackers_.mouseDown(event);
}

void KQJogShuttleView::mouseDragged(const NSEvent* event)
{
    const CFRef<KQJogShuttleView*> keep = CFRef<KQJogShuttleView*>::retain(this);
    inputTrackers_.mouseDragged(event);
}

void KQJogShuttleView::mouseUp(const NSEvent* event)
{
    const CFRef<KQJogShuttleView*> keep = CFRef<KQJogShuttleView*>::retain(this);
    inputTrackers_.mouseUp(event);
}

void KQJogShuttleView::touchesBeganWithEvent(const NSTouchEvent* event)
{
    const CFRef<KQJogShuttleView*> keep = CFRef<KQJogShuttleView*>::retain(this);
    inputTrackers_.touchesBeganWithEvent(event);
}

void KQJogShuttleView::touchesMovedWithEvent(const NSTouchEvent* event)
{
    const CFRef<KQJogShuttleView*> keep = CFRef<KQJogShuttleView*>::retain(this);
    inputTrackers_.touchesMovedWithEvent(event);
}

void KQJogShuttleView::touchesEndedWithEvent(const NSTouchEvent* event)
{
    const CFRef<KQJogShuttleView*> keep = CFRef<KQJogShuttleView*>::retain(this);
    inputTrackers_.touchesEndedWithEvent(event);
}

void KQJogShuttleView::touchesCancelledWithEvent(const NSTouchEvent* event)
{
    const CFRef<KQJogShuttleView*> keep = CFRef<KQJogShuttleView*>::retain(this);
    inputTrackers_.touchesCancelledWithEvent(event);
}

void KQJogShuttleView::mouseMoved(const NSEvent* event)
{
    mouseOverSelection_ = selectionWithPoint_rate(convertPoint_fromView(event->locationInWindow(), nullptr), nullptr);
    setNeedsDisplay(true);
}

void KQJogShuttleView::mouseExited(const NSEvent*)
{
    mouseOverSelection_ = none;
    setNeedsDisplay(true);
}

bool KQJogShuttleView::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    const std::string name = CFStringToUTF8(action);
    if (auto* click = dynamic_cast<click_tracker_WX*>(sender)) {
        if (name == "selectAction:")
            selectAction(click);
        else if (name == "clickAction:")
            clickAction();
        else if (name == "heldDownBegin:")
            heldDownBegin(click);
        else if (name == "heldDownAction:")
            heldDownAction();
        else if (name == "heldDownEnd:")
            heldDownEnd(click);
        else
            return name == "doubleClickAction:";
        return true;
    }
    if (auto* drag = dynamic_cast<drag_tracker_WX*>(sender)) {
        if (name == "beginMouseDrag:")
            beginMouseDrag(drag);
        else if (name == "dragSlides:")
            dragSlides(drag);
        else if (name == "dragSlidesEnd:")
            dragSlidesEnd(drag);
        else
            return false;
        return true;
    }
    if (auto* touch = dynamic_cast<dual_touch_tracker_WX*>(sender)) {
        if (name == "dualTouchesBegan:")
            dualTouchesBegan(touch);
        else if (name == "dualTouchesMoved:")
            dualTouchesMoved(touch);
        else if (name == "dualTouchesEnded:")
            dualTouchesEnded(touch);
        else
            return false;
        return true;
    }
    return false;
}

// ---- Press, hold and release ----

void KQJogShuttleView::playAt(float rate)
{
    if (delegate_)
        delegate_->jogShuttle_didSetMovieRate(this, rate);
}

void KQJogShuttleView::selectAction(click_tracker_WX* tracker)
{
    float rate = 0;
    selection_ = selectionWithPoint_rate(tracker->location(), &rate);
    prevMovieRate_ = delegate_ ? delegate_->jogShuttleCurrentMovieRate(this) : 0;
    if (selection_ != playButton) {
        if (rate != 0)
            rotate_ = rotatePositionForMovieRate(rate);
        if (selection_ == forwardShuttle || selection_ == backwardShuttle) {
            playAt(rate);
        } else {
            if (delegate_ && selection_ == stepForward)
                delegate_->jogShuttleDidStepForward(this);
            else if (delegate_)
                delegate_->jogShuttleDidStepBackward(this);
            tracker->setContinuous(true);
        }
    }
    setNeedsDisplay(true);
}

void KQJogShuttleView::heldDownBegin(click_tracker_WX* tracker)
{
    disableTrackersExcluding(tracker);
}

void KQJogShuttleView::heldDownAction()
{
    if (!delegate_)
        return;
    if (selection_ == stepForward)
        delegate_->jogShuttleDidStepForward(this);
    else if (selection_ == stepBack)
        delegate_->jogShuttleDidStepBackward(this);
}

void KQJogShuttleView::heldDownEnd(click_tracker_WX* tracker)
{
    tracker->setContinuous(false);
    selection_ = none;
    enableTrackers();
}

void KQJogShuttleView::clickAction()
{
    if (selection_ == playButton && delegate_) {
        if (delegatePlays())
            delegate_->jogShuttlePause(this);
        else
            delegate_->jogShuttlePlay(this);
    } else if (selection_ != none) {
        playAt(prevMovieRate_);
    }
    selection_ = none;
    rotate_ = 0;
    setNeedsDisplay(true);
}

// ---- Turning the wheel ----

void KQJogShuttleView::turnBy(CGFloat offset)
{
    rotate_ = startRotate_ + static_cast<float>(offset) * degreesOnePixel_;
    dragSelection_ = rotate_ < 0 ? backwardShuttle : forwardShuttle;
    rotate_ = std::clamp(rotate_, -kMaximumTurn, kMaximumTurn);
}

void KQJogShuttleView::updateDraggedRotation()
{
    playAt(selection_ != none ? movieRateFromWheelPosition() : prevMovieRate_);
}

void KQJogShuttleView::beginMouseDrag(drag_tracker_WX* tracker)
{
    if (delegate_)
        delegate_->jogShuttleWheelDidBeginDragging(this);
    tracker->setUpdateTrackingAction(CFSTR("dragSlides:"));
    tracker->setEndTrackingAction(CFSTR("dragSlidesEnd:"));
    disableTrackersExcluding(tracker);
    startRotate_ = rotate_;
    mouseOverSelection_ = none;
}

void KQJogShuttleView::dragSlides(drag_tracker_WX* tracker)
{
    turnBy(tracker->delta().x);
    updateDraggedRotation();
    setNeedsDisplay(true);
}

void KQJogShuttleView::dragSlidesEnd(drag_tracker_WX* tracker)
{
    selection_ = none;
    dragSlides(tracker);
    dragSelection_ = none;
    rotate_ = 0;
    tracker->setUserInfo(nullptr);
    tracker->setUpdateTrackingAction(nullptr);
    tracker->setEndTrackingAction(nullptr);
    enableTrackers();
    setNeedsDisplay(true);
    if (delegate_)
        delegate_->jogShuttleWheelDidEndDragging(this);
}

void KQJogShuttleView::dualTouchesBegan(dual_touch_tracker_WX* tracker)
{
    selection_ = playButton;
    mouseOverSelection_ = none;
    dualTouchDeltaX_ = FLT_MAX;
    prevMovieRate_ = delegate_ ? delegate_->jogShuttleCurrentMovieRate(this) : 0;
    tracker->setUpdateTrackingAction(CFSTR("dualTouchesMoved:"));
    tracker->setEndTrackingAction(CFSTR("dualTouchesEnded:"));
    disableTrackersExcluding(tracker);
    NSCursor::hide();
    startRotate_ = rotate_;
}

void KQJogShuttleView::dualTouchesMoved(dual_touch_tracker_WX* tracker)
{
    const float offset = static_cast<float>(tracker->deltaOrigin().x);
    const float previous = std::trunc(dualTouchDeltaX_);
    dualTouchDeltaX_ = offset;
    turnBy(offset);
    if (selection_ == none || std::fabs(offset - previous) >= 1)
        updateDraggedRotation();
    setNeedsDisplay(true);
}

void KQJogShuttleView::dualTouchesEnded(dual_touch_tracker_WX* tracker)
{
    selection_ = none;
    dualTouchesMoved(tracker);
    dragSelection_ = none;
    rotate_ = 0;
    tracker->setUpdateTrackingAction(nullptr);
    tracker->setEndTrackingAction(nullptr);
    enableTrackers();
    setNeedsDisplay(true);
    NSCursor::unhide();
}

// ---- Drawing ----

void KQJogShuttleView::fillTriangle(float angle, CGFloat size, bool forward, bool stroke) const
{
    const CGFloat height = bounds().size.height;
    const float baseTurn = degrees(std::atan(size / (2 * std::sqrt(3.0)) / radius()));
    const float pointTurn = degrees(std::atan(size / std::sqrt(3.0) / radius()));
    const CGFloat baseX = std::floor(xAtDegrees(forward ? angle - baseTurn : angle + baseTurn)) + 0.5;
    const CGFloat pointX = xAtDegrees(forward ? angle + pointTurn : angle - pointTurn);
    NSBezierPath* path = NSBezierPath::bezierPath();
    path->moveToPoint(NSMakePoint(baseX, (height - size) / 2));
    path->lineToPoint(NSMakePoint(baseX, (height + size) / 2));
    path->lineToPoint(NSMakePoint(pointX, height / 2));
    path->closePath();
    path->fill();
    if (stroke)
        path->stroke();
}

void KQJogShuttleView::drawRect(NSRect)
{
    const NSRect b = bounds();
    const float d = degreesOnePixel_;
    NSGraphicsContext::saveGraphicsState();
    KQRoundedRectPath(b, 3)->addClip();
    NSColor::blackColor()->setFill();
    NSRectFill(b);
    const NSRect body = NSInsetRect(b, 1, 3);
    grey(0.501961)->setFill();
    NSRectFill(body);
    grey(0.666667)->setFill();
    NSRectFill(NSInsetRect(b, 1, 6));
    grey(0.501961)->setFill();
    NSRectFill(rectWithStartDegrees_endDegrees_height(rotate_ - 10 * d, rotate_ + 10 * d, body.size.height));

    grey(0.392157)->setFill();
    if (d > 0) {
        for (float angle = rotate_ - 16 * d; angle > -90; angle -= 6 * d)
            NSRectFill(rectWithStartDegrees_endDegrees_height(angle - d, angle + d, b.size.height - 18));
        for (float angle = rotate_ + 16 * d; angle < 90; angle += 6 * d)
            NSRectFill(rectWithStartDegrees_endDegrees_height(angle - d, angle + d, b.size.height - 18));
    }

    const int zone = dragSelection_ ? dragSelection_ : selection_ ? selection_ : mouseOverSelection_;
    const bool bright = zone == none || (mouseOverSelection_ == playButton && selection_ == none);
    (bright ? NSColor::colorWithDeviceRed_green_blue_alpha(0, 0.443137, 0.737255, 1) : grey(0.235294))->setFill();
    (bright ? NSColor::whiteColor() : grey(0.501961))->setStroke();
    const auto bar = [&](float from, float to, bool stroke) {
        NSBezierPath* path = NSBezierPath::bezierPathWithRect(rectWithStartDegrees_endDegrees_height(from, to, 12));
        path->fill();
        if (stroke)
            path->stroke();
    };
    switch (zone) {
    case forwardShuttle:
        fillTriangle(rotate_ - 5 * d, 10, true, false);
        fillTriangle(rotate_ + 2 * d, 10, true, false);
        break;
    case backwardShuttle:
        fillTriangle(rotate_ + 5 * d, 10, false, false);
        fillTriangle(rotate_ - 2 * d, 10, false, false);
        break;
    case stepForward:
        fillTriangle(rotate_ + 2 * d, 12, true, false);
        bar(rotate_ - 7 * d, rotate_ - 4 * d, false);
        break;
    case stepBack:
        fillTriangle(rotate_ - 2 * d, 12, false, false);
        bar(rotate_ + 4 * d, rotate_ + 7 * d, false);
        break;
    default:
        if (delegatePlays()) {
            bar(rotate_ - 7 * d, rotate_ - 2 * d, true);
            bar(rotate_ + 2 * d, rotate_ + 7 * d, true);
        } else {
            fillTriangle(rotate_, 12, true, true);
        }
    }

    const auto shade = CFRef<NSGradient*>::adopt(new NSGradient({{NSColor::colorWithDeviceRed_green_blue_alpha(0, 0, 0, 0.6), 0},
                                                                 {NSColor::colorWithDeviceRed_green_blue_alpha(1, 1, 1, 0), 0.4},
                                                                 {NSColor::colorWithDeviceRed_green_blue_alpha(1, 1, 1, 0), 0.6},
                                                                 {NSColor::colorWithDeviceRed_green_blue_alpha(0, 0, 0, 0.6), 1.0}}));
    shade->drawInRect_angle(body, 0);
    NSGraphicsContext::restoreGraphicsState();
}
