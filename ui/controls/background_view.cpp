#include "ui/controls/background_view.h"

#include "platform/appkit/graphics.h"
#include "platform/appkit/views/window.h"
#include "core/logging.h"

#include <algorithm>

namespace {

bool isWhollyOpaque(const NSColor* colour)
{
    return colour && colour->alphaComponent() >= 1;
}

}  // namespace

NSView_XB::NSView_XB(NSRect frame)
    : NSView(frame), solidColour_(CFRef<NSColor*>::retain(NSColor::colorWithDeviceRed_green_blue_alpha(0, 0, 0, 0)))
{
}

NSView_XB::~NSView_XB()
{
    stopObserving();
}

NSColor* NSView_XB::p_desaturatedSolidColour() const
{
    const NSColor* colour = solidColour_.get();
    if (!colour)
        return nullptr;
    const CGFloat grey = (colour->redComponent() + colour->greenComponent() + colour->blueComponent()) / 3;
    return NSColor::colorWithDeviceWhite_alpha(grey, colour->alphaComponent());
}

bool NSView_XB::isOpaque() const
{
    if (!useGradient_)
        return isWhollyOpaque(solidColour_.get());
    return gradient_ && std::ranges::all_of(gradient_->colorStops(), [](const auto& stop) { return isWhollyOpaque(stop.first); });
}

void NSView_XB::drawRect(NSRect)
{
    if (useGradient_) {
        if (!gradient_) {
            XBLogWarning("p_useGradient is true, but p_gradient is nil. not drawing.");
            return;
        }
        gradient_->drawInRect_angle(bounds(), gradientAngle_);
        return;
    }
    if (!solidColour_)
        return;
    const NSWindow* host = window();
    (host && host->isKeyWindow() ? solidColour_.get() : p_desaturatedSolidColour())->setFill();
    NSRectFill(bounds());
}

void NSView_XB::setFrame(NSRect frame)
{
    NSSize& squished = squishedIn_;
    if (minSize_.width > frame.size.width) {
        const CGFloat deficit = minSize_.width - frame.size.width;
        if (pinningMask_ & kNSView_XB_PinRightEdge)
            frame.origin.x -= deficit;
        frame.size.width = minSize_.width;
        squished.width += deficit;
    }
    if (minSize_.height > frame.size.height) {
        const CGFloat deficit = minSize_.height - frame.size.height;
        if (pinningMask_ & kNSView_XB_PinTopEdge)
            frame.origin.y -= deficit;
        frame.size.height = minSize_.height;
        squished.height += deficit;
    }
    if (frame.size.width > minSize_.width && squished.width > 0) {
        const CGFloat back = std::min(squished.width, frame.size.width - minSize_.width);
        if (pinningMask_ & kNSView_XB_PinRightEdge)
            frame.origin.x += back;
        frame.size.width -= back;
        squished.width -= back;
    }
    if (frame.size.height > minSize_.height && squished.height > 0) {
        const CGFloat back = std::min(squished.height, frame.size.height - minSize_.height);
        if (pinningMask_ & kNSView_XB_PinTopEdge)
            frame.origin.y += back;
        frame.size.height -= back;
        squished.height -= back;
    }
    NSView::setFrame(frame);
}

void NSView_XB::f_setFrameManually(NSRect frame)
{
    squishedIn_ = {0, 0};
    setFrame(frame);
}

// A key window change anywhere may take key status from this view's window or give it: redraw.
void NSView_XB::viewDidMoveToWindow()
{
    stopObserving();
    if (!window())
        return;
    keyObserver_ = NSNotificationCenter::defaultCenter()->addObserver(NSWindowDidBecomeKeyNotification, nullptr,
                                                                      [this](const NSNotification&) { setNeedsDisplay(true); });
}

void NSView_XB::stopObserving()
{
    if (keyObserver_)
        NSNotificationCenter::defaultCenter()->removeObserver(keyObserver_);
    keyObserver_ = 0;
}
