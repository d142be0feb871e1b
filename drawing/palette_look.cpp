#include "drawing/palette_look.h"

#include "core/cocoa_support.h"
#include "drawing/sketchwork/bezier_path.h"
#include "drawing/sketchwork/color.h"
#include "drawing/sketchwork/quartz_utilities.h"
#include "platform/appkit/event.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window_fade.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/toolbox/events.h"
#include "ui/event_notices.h"

#include <algorithm>

namespace {

constexpr CFTypeID kFaderTypeID = 0x4B514641;       // 'KQFA'
constexpr CFTypeID kButtonCellTypeID = 0x5A424243;  // 'ZBBC'
constexpr CGFloat kButtonCornerRadius = 8;

NSGradient* newGradient(ZBColor* start, ZBColor* end)
{
    const auto first = CFRef<ZBColor*>::adopt(start);
    const auto last = CFRef<ZBColor*>::adopt(end);
    return new NSGradient(first->colorObject(), last->colorObject());
}

}  // namespace

// The fader.

KQWindowFader* KQWindowFader::defaultWindowFader()
{
    static KQWindowFader* fader = new KQWindowFader();
    return fader;
}

KQWindowFader::KQWindowFader()
{
    observation_ = NSNotificationCenter::defaultCenter()->addObserver(
        CFSTR("NOTIFICATION__After_Event_Sent"), nullptr,
        [this](const NSNotification& notification) { afterEveryEvent(notification); });
}

KQWindowFader::~KQWindowFader()
{
    NSNotificationCenter::defaultCenter()->removeObserver(observation_);
    if (mouseInactivityTimer_)
        mouseInactivityTimer_->invalidate();
}

void KQWindowFader::addFadable(KQFadable* fadable)
{
    if (!fadable) {
        core::cocoa::assertionFailed("fadable");
        return;
    }
    fadables_.push_back(fadable);
}

void KQWindowFader::removeFadable(KQFadable* fadable)
{
    if (!fadable) {
        core::cocoa::assertionFailed("fadable");
        return;
    }
    std::erase(fadables_, fadable);
}

void KQWindowFader::afterEveryEvent(const NSNotification& notification)
{
    const NSEvent* event = NOTIFICATION__Event_Sent(notification);
    if (event && event->type() == NSEventTypeMouseMoved)
        mouseMoved();
}

void KQWindowFader::mouseMoved()
{
    fadeInAll();
    if (mouseInactivityTimer_)
        mouseInactivityTimer_->invalidate();
    mouseInactivityTimer_ = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(
        ZBMovieViewFloatingControlsAutoHideTimerInterval, false, [this](NSTimer*) { fadeOutAll(); }));
}

void KQWindowFader::fadeInAll()
{
    for (KQFadable* fadable : std::vector<KQFadable*>(fadables_))
        if (NSWindow* window = fadable->windowForWindowFader(this))
            NSWindow_animateAlphaValue(window, 1.0, ZBFloatingControlViewLightUpDuration);
}

void KQWindowFader::fadeOutAll()
{
    NSWindow* underMouse = windowUnderMouse();
    for (KQFadable* fadable : std::vector<KQFadable*>(fadables_))
        if (fadable->windowFader_shouldFadeOutWithMouseOverWindow(this, underMouse))
            if (NSWindow* window = fadable->windowForWindowFader(this))
                NSWindow_animateAlphaValue(window, 0.0, ZBFloatingControlViewFadeDownDuration);
}

NSWindow* KQWindowFader::windowUnderMouse()
{
    Point where{};
    GetGlobalMouse(&where);
    const NSPoint point = NSMakePoint(where.h, platform::mainScreenHeight() - where.v);
    for (NSWindow* window : NSWindow::orderedWindows())
        if (window->isVisible() && NSPointInRect(point, window->frame()))
            return window;
    return nullptr;
}

CFTypeID KQWindowFader::typeID() const { return kFaderTypeID; }

// The style sheet.

ZBColor* ZBStyleSheet::gradientStartColor() { return ZBColor::colorWithWhite_alpha(1.0, 1.0); }
ZBColor* ZBStyleSheet::gradientEndColor() { return ZBColor::colorWithWhite_alpha(0.7, 1.0); }
ZBColor* ZBStyleSheet::strokeColor() { return ZBColor::colorWithWhite_alpha(0.0, 0.6); }

ZBColor* ZBStyleSheet::selectedGradientStartColor()
{
    return ZBColor::colorWithRed_green_blue_alpha(20 / 255.0, 92 / 255.0, 143 / 255.0, 1.0);
}

ZBColor* ZBStyleSheet::selectedGradientEndColor()
{
    return ZBColor::colorWithRed_green_blue_alpha(36 / 255.0, 164 / 255.0, 1.0, 1.0);
}

ZBColor* ZBStyleSheet::selectedStrokeColor()
{
    const auto start = CFRef<ZBColor*>::adopt(selectedGradientStartColor());
    const auto black = CFRef<ZBColor*>::adopt(ZBColor::blackColor());
    return start->blendedColorWithFraction_ofColor(0.15, black.get());
}

NSGradient* ZBStyleSheet::gradient() { return newGradient(gradientStartColor(), gradientEndColor()); }

NSGradient* ZBStyleSheet::selectedGradient()
{
    return newGradient(selectedGradientStartColor(), selectedGradientEndColor());
}

// The tool button cell.

bool ZBDrawingToolButtonCell::isSelected() const
{
    return showsState_ ? state_ == NSControlStateValueOn : highlighted_;
}

KQBackgroundStyle ZBDrawingToolButtonCell::interiorBackgroundStyle() const
{
    return state_ == NSControlStateValueOn ? KQBackgroundStyle::dark : KQBackgroundStyle::light;
}

void ZBDrawingToolButtonCell::drawWithFrame(NSRect frame)
{
    drawBackgroundWithFrame(NSInsetRect(frame, 0.5, 0.5));
}

ZBBezierPath* ZBDrawingToolButtonCell::newInteriorBezierPathWithRect(NSRect rect) const
{
    const CGFloat x0 = ZBEvenRoundedNumber(rect.origin.x);
    const CGFloat y0 = ZBEvenRoundedNumber(rect.origin.y);
    const CGFloat x1 = ZBEvenRoundedNumber(rect.origin.x + rect.size.width);
    const CGFloat y1 = ZBEvenRoundedNumber(rect.origin.y + rect.size.height);
    const CGFloat rb = bottomRounded_ ? kButtonCornerRadius : 0;
    const CGFloat rt = topRounded_ ? kButtonCornerRadius : 0;
    auto* path = new ZBBezierPath();
    path->moveToCGPoint(CGPointMake(ZBEvenRoundedNumber(x0 + rb), y1));
    path->lineToCGPoint(CGPointMake(ZBEvenRoundedNumber(x1 - rb), y1));
    path->curveToPoint_controlPoint1_controlPoint2(CGPointMake(x1, ZBEvenRoundedNumber(y1 - rb)), CGPointMake(x1, y1),
                                                   CGPointMake(x1, y1));
    path->lineToCGPoint(CGPointMake(x1, ZBEvenRoundedNumber(y0 + rt)));
    path->curveToPoint_controlPoint1_controlPoint2(CGPointMake(ZBEvenRoundedNumber(x1 - rt), y0), CGPointMake(x1, y0),
                                                   CGPointMake(x1, y0));
    path->lineToCGPoint(CGPointMake(ZBEvenRoundedNumber(x0 + rt), y0));
    path->curveToPoint_controlPoint1_controlPoint2(CGPointMake(x0, ZBEvenRoundedNumber(y0 + rt)), CGPointMake(x0, y0),
                                                   CGPointMake(x0, y0));
    path->lineToCGPoint(CGPointMake(x0, ZBEvenRoundedNumber(y1 - rb)));
    path->curveToPoint_controlPoint1_controlPoint2(CGPointMake(ZBEvenRoundedNumber(x0 + rb), y1), CGPointMake(x0, y1),
                                                   CGPointMake(x0, y1));
    path->closePath();
    return path;
}

void ZBDrawingToolButtonCell::drawBackgroundWithFrame(NSRect frame)
{
    NSGraphicsContext* current = NSGraphicsContext::currentContext();
    CGContextRef context = current ? current->CGContext() : nullptr;
    if (!context)
        return;
    CGContextSaveGState(context);
    const auto outline = CFRef<ZBBezierPath*>::adopt(newInteriorBezierPathWithRect(frame));
    outline->setLineWidth(1.0);
    outline->addClipWithContext(context);
    const bool selected = isSelected();
    const auto gradient = CFRef<NSGradient*>::adopt(selected ? ZBStyleSheet::selectedGradient() : ZBStyleSheet::gradient());
    gradient->drawInRect_angle(outline->boundsCG(), 90);
    const auto stroke = CFRef<ZBColor*>::adopt(selected ? ZBStyleSheet::selectedStrokeColor() : ZBStyleSheet::strokeColor());
    stroke->set();
    if (selected) {
        const auto shadow = CFRef<CGColorRef>::adopt(CGColorCreateGenericRGB(0, 0, 0, ZBStyleSheet::kSelectedInnerShadowAlpha));
        CGContextSetShadowWithColor(context, CGSizeMake(0, 0), ZBStyleSheet::kSelectedInnerShadowBlur, shadow.get());
    }
    outline->strokeInContext(context);
    CGContextRestoreGState(context);
}

CFTypeID ZBDrawingToolButtonCell::typeID() const { return kButtonCellTypeID; }
