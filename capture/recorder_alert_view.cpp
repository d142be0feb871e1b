#include "capture/recorder_alert_view.h"

#include "capture/capture_window_views.h"
#include "platform/appkit/gradient.h"
#include "platform/appkit/graphics.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr CGFloat kCornerRadius = 5;
constexpr CGFloat kOutlineWidth = 1.5;
constexpr CGFloat kCloseSize = 16;
constexpr CGTextStyle kCountStyle{KQCounterView::KQCounterTextSize, false, true};

CFRef<CFStringRef> countText(SInt32 count)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(count));
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

// The rounded rectangle as the current path, each corner a run of short lines.
void addRoundedRect(CGContextRef context, NSRect rect, CGFloat radius)
{
    constexpr int kSteps = 8;
    const CGFloat left = rect.origin.x, bottom = rect.origin.y;
    const CGFloat right = left + rect.size.width, top = bottom + rect.size.height;
    const struct {
        CGFloat x, y, start;
    } corners[] = {{right - radius, bottom + radius, -90}, {right - radius, top - radius, 0},
                   {left + radius, top - radius, 90}, {left + radius, bottom + radius, 180}};
    CGContextBeginPath(context);
    bool first = true;
    for (const auto& corner : corners)
        for (int step = 0; step <= kSteps; ++step) {
            const CGFloat angle = (corner.start + 90.0 * step / kSteps) * std::numbers::pi / 180;
            const CGFloat x = corner.x + radius * std::cos(angle), y = corner.y + radius * std::sin(angle);
            if (first)
                CGContextMoveToPoint(context, x, y);
            else
                CGContextAddLineToPoint(context, x, y);
            first = false;
        }
    CGContextClosePath(context);
}

// The line of the text's height across the middle of the area.
CGRect middleLine(NSRect area, const CGTextMetrics& metrics)
{
    return CGRectMake(0, (area.size.height - metrics.height) / 2, area.size.width, metrics.height);
}

CGContextRef currentContext()
{
    NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
    return graphics ? graphics->CGContext() : nullptr;
}

}  // namespace

// The badge.

KQCounterView::KQCounterView(NSRect frame) : NSView(frame)
{
    setHidden(true);
}

SInt32 KQCounterView::countDigits(SInt32 count)
{
    SInt32 digits = count < 0 ? 2 : 1;
    for (SInt64 power = 10, magnitude = std::llabs(static_cast<SInt64>(count)); power <= magnitude; power *= 10)
        ++digits;
    return digits;
}

NSRect KQCounterView::countBounds() const
{
    if (count_ > 9)
        return NSMakeRect(0, 0, textWidth_ + KQCounterWidthBuffer, KQCounterHeight);
    return NSMakeRect(0, 0, KQCounterHeight, KQCounterHeight);
}

void KQCounterView::setCount(SInt32 count)
{
    if (count == count_)
        return;
    count_ = count;
    setHidden(count == 0);
    if (const SInt32 digits = countDigits(count); digits != digits_) {
        digits_ = digits;
        textWidth_ = CGTextMeasure(countText(count).get(), kCountStyle).width;
        const NSRect wanted = countBounds();
        const NSRect now = frame();
        const CGFloat growth = wanted.size.width - now.size.width;
        setFrame(NSMakeRect(now.origin.x - growth / 2, now.origin.y, wanted.size.width, wanted.size.height));
    }
    setNeedsDisplay(true);
}

void KQCounterView::drawRect(NSRect)
{
    CGContextRef context = currentContext();
    if (!context)
        return;
    const NSRect area = bounds();
    CGContextClearRect(context, area);
    const NSRect shape = NSInsetRect(area, KQCounterBorderLineWidth / 2, KQCounterBorderLineWidth / 2);
    CGContextSaveGState(context);
    addRoundedRect(context, shape, KQCounterHeight / 2 - KQCounterBorderLineWidth / 2);
    CGContextClip(context);
    const auto gradient = CFRef<NSGradient*>::adopt(new NSGradient(NSColor::colorWithDeviceRed_green_blue_alpha(1.0, 235.0 / 255, 0.2, 1),
                                                                   NSColor::colorWithDeviceRed_green_blue_alpha(230.0 / 255, 191.0 / 255, 0, 1)));
    gradient->drawInRect_angle(shape, 90);
    CGContextRestoreGState(context);
    CGContextSetRGBStrokeColor(context, 150.0 / 255, 130.0 / 255, 3.0 / 255, 1);
    CGContextSetLineWidth(context, KQCounterBorderLineWidth);
    addRoundedRect(context, shape, KQCounterHeight / 2 - KQCounterBorderLineWidth / 2);
    CGContextStrokePath(context);
    const auto text = countText(count_);
    const CGTextMetrics metrics = CGTextMeasure(text.get(), kCountStyle);
    CGContextSetRGBFillColor(context, 0, 0, 0, 1);
    CGContextShowTextInRect(context, text.get(), kCountStyle, middleLine(area, metrics));
}

// The panel.

KQRecorderAlertView::KQRecorderAlertView(NSRect frame) : KQDraggableView(frame) {}

KQRecorderAlertView::~KQRecorderAlertView() = default;

KQCounterView* KQRecorderAlertView::counterView()
{
    if (!counterView_ && superview()) {
        counterView_ = addCaptureView(superview(), new KQCounterView(NSMakeRect(0, 0, KQCounterView::KQCounterHeight,
                                                                                 KQCounterView::KQCounterHeight)));
        counterView_->setAutoresizingMask(autoresizingMask());
        closeButton_ = addCaptureButton(superview(), NSMakeRect(0, 0, kCloseSize, kCloseSize), CFSTR("×"), CFSTR("closeView:"), this);
        closeButton_->setBordered(false);
        closeButton_->setAutoresizingMask(autoresizingMask());
        closeButton_->setHidden(isHidden());
        placeCompanions();
    }
    return counterView_;
}

void KQRecorderAlertView::setShown(bool shown)
{
    setHidden(!shown);
    if (KQCounterView* badge = counterView())
        badge->setHidden(!shown || badge->count() == 0);
    if (closeButton_)
        closeButton_->setHidden(!shown);
}

void KQRecorderAlertView::setFrame(NSRect frame)
{
    KQDraggableView::setFrame(frame);
    placeCompanions();
}

void KQRecorderAlertView::placeCompanions()
{
    const NSRect panel = frame();
    const CGFloat top = panel.origin.y + panel.size.height;
    if (counterView_) {
        const NSRect badge = counterView_->frame();
        counterView_->setFrameOrigin(
            NSMakePoint(panel.origin.x + panel.size.width - badge.size.width / 2, top - badge.size.height / 2));
    }
    if (closeButton_)
        closeButton_->setFrameOrigin(NSMakePoint(panel.origin.x - kCloseSize / 2, top - kCloseSize / 2));
}

void KQRecorderAlertView::drawRect(NSRect)
{
    CGContextRef context = currentContext();
    if (!context)
        return;
    const NSRect area = bounds();
    CGContextClearRect(context, area);
    const NSRect shape = NSInsetRect(area, kOutlineWidth / 2, kOutlineWidth / 2);
    CGContextSaveGState(context);
    CGContextSetRGBFillColor(context, 0, 0, 0, 0.4);
    addRoundedRect(context, shape, kCornerRadius);
    CGContextFillPath(context);
    CGContextSetRGBStrokeColor(context, 1, 1, 0, 1);
    CGContextSetLineWidth(context, kOutlineWidth);
    addRoundedRect(context, shape, kCornerRadius);
    CGContextStrokePath(context);
    CGContextRestoreGState(context);
    constexpr CGTextStyle kMessageStyle{12, false, true};
    const CFStringRef message = KQTranslate(CFSTR("Samples dropped"), CFSTR("capture window"));
    const CGTextMetrics metrics = CGTextMeasure(message, kMessageStyle);
    CGContextSetRGBFillColor(context, 1, 1, 1, 1);
    CGContextShowTextInRect(context, message, kMessageStyle, middleLine(area, metrics));
}

void KQRecorderAlertView::mouseDown(const NSEvent* event)
{
    pressOrigin_ = frame().origin;
    KQDraggableView::mouseDown(event);
}

void KQRecorderAlertView::mouseUp(const NSEvent* event)
{
    KQDraggableView::mouseUp(event);
    if (const NSPoint now = frame().origin; now.x == pressOrigin_.x && now.y == pressOrigin_.y && clicked)
        clicked();
}

bool KQRecorderAlertView::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (CFStringCompare(action, CFSTR("closeView:"), 0) != kCFCompareEqualTo)
        return KQDraggableView::tryToPerform_with(action, sender);
    setShown(false);
    if (closed)
        closed();
    return true;
}

// The controller.

KQRecorderAlertViewController::KQRecorderAlertViewController(KQRecorderAlertView* view, ZBRecorderManager& recorderManager)
    : view_(view), recorderManager_(recorderManager)
{
    view_->clicked = [this] {
        if (clickAction_)
            clickAction_();
    };
    view_->closed = [this] { draggableViewDidHide(); };
}

KQRecorderAlertViewController::~KQRecorderAlertViewController()
{
    view_->clicked = nullptr;
    view_->closed = nullptr;
}

void KQRecorderAlertViewController::droppedSamplesChanged(UInt32 total)
{
    if (ignoreCount_)
        return;
    view_->setCount(static_cast<SInt32>(total) - countOffset_);
    view_->setShown(true);
}

void KQRecorderAlertViewController::resetCount()
{
    view_->setShown(false);
    countOffset_ = 0;
    view_->setCount(0);
}

void KQRecorderAlertViewController::draggableViewDidHide()
{
    countOffset_ += view_->count();
}
