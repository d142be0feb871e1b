#include "objects/self_disposing_notice.h"

#include "platform/cf/clock.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/timer.h"
#include "ui/windows/flash_window.h"
#include "ui/windows/window_existence.h"

#include <array>
#include <cmath>

namespace {

using Notice = INSTANCE_FLAGGING__Display_and_self_dispose_class__;

constexpr CGFloat kCornerRadius = 15;
constexpr CGFloat kLargestFontSize = 34;
constexpr int kFontSizesTried = 300;
constexpr double kDarkestPanel = 1 / 1.5;

// The last notice window made and the notice that made it: only that one lives on.
NSWindow* sg_lastWindow = nullptr;
Notice* sg_lastNotice = nullptr;

double now()
{
    return platform::clock().uptimeSeconds();
}

CFStringRef pictureName(long mode)
{
    static const std::array<CFStringRef, 5> names{CFSTR("notification-mode-code"), CFSTR("notification-mode-label"),
                                                  CFSTR("notification-mode-edit"), CFSTR("notification-mode-capture"),
                                                  CFSTR("notification-mode-report")};
    return mode >= kNoticeModeCode && mode <= kNoticeModeReport ? names[static_cast<size_t>(mode - 1)] : nullptr;
}

}  // namespace

Notice::INSTANCE_FLAGGING__Display_and_self_dispose_class__() : start_time_of_timer(now()) {}

Notice::~INSTANCE_FLAGGING__Display_and_self_dispose_class__()
{
    if (timer_) {
        timer_->invalidate();
        timer_->release();
    }
    if (ns_Window_) {
        ns_Window_->orderOut();
        ns_Window_->close();
        ns_Window_->release();
    }
    if (sg_lastNotice == this) {
        sg_lastNotice = nullptr;
        sg_lastWindow = nullptr;
    }
}

Notice* Notice::init()
{
    return new Notice();
}

Notice* Notice::lastNotice()
{
    return sg_lastNotice;
}

void Notice::Timer__SETUP(double seconds)
{
    life_of_class__secs = seconds;
    if (timer_) {
        timer_->invalidate();
        timer_->release();
    }
    timer_ = NSTimer::scheduledTimerWithTimeInterval(kTickSeconds, true, [this](NSTimer*) { Timer_INSTANCE_FLAGGING__(); });
    if (timer_)
        timer_->retain();
}

NSInteger Notice::getRequiredWindowLevel(NSWindow* source)
{
    if (!source)
        return NSStatusWindowLevel;
    return std::max<NSInteger>(NSNormalWindowLevel, source->level());
}

void Notice::Create_Window(NSRect content, CFStringRef text, double red, double green, double blue, long drawType,
                           NSWindow* source)
{
    c_drawing_type_ = drawType;
    font_size = content.size.height / 4;
    if (ns_Window_) {
        ns_Window_->close();
        ns_Window_->release();
    }
    ns_Window_ = new NSWindow(content, NSWindowStyleMaskBorderless);
    ns_Window_->setReleasedWhenClosed(false);
    sg_lastWindow = ns_Window_;
    sg_lastNotice = this;
    if (source && WINDOW__Window_Exists(source, nullptr))
        ns_Window_->setLevel(getRequiredWindowLevel(source));
    ns_Window_->setAlphaValue(1);
    ns_Window_->setOpaque(false);
    if (text)
        flag_ns_Str_ = CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, text));
    flag_colour_red_ = red;
    flag_colour_green_ = green;
    flag_colour_blue_ = blue;
}

CGFloat Notice::fontSizeForText(CFStringRef text)
{
    CGFloat size = kLargestFontSize;
    for (int tried = 0; tried < kFontSizesTried && size > 1; ++tried, size -= 1)
        if (CGTextMeasure(text, CGTextStyle{size}).width <= kPanelWidth * 0.9)
            break;
    return size;
}

void Notice::drawPanel(CGContextRef context, NSRect panel, double fraction) const
{
    CGContextSetRGBFillColor(context, 0, 0, 0, fraction * kDarkestPanel);
    XBFillRoundedRect(context, panel, kCornerRadius);
}

void Notice::drawPicture(NSRect panel) const
{
    const CFStringRef name = pictureName(displayMode);
    NSImage* picture = name ? NSImage::imageNamed(name) : nullptr;
    if (!picture)
        return;
    const NSSize size = picture->size();
    const CGFloat centreX = panel.origin.x + panel.size.width / 2;
    const CGFloat centreY = panel.origin.y + panel.size.height * 2 / 3;
    picture->drawInRect(NSMakeRect(centreX - size.width / 2, centreY - size.height / 2, size.width, size.height));
}

void Notice::drawString(CGContextRef context, NSRect panel) const
{
    if (!flag_ns_Str_)
        return;
    const CGTextStyle style{fontSizeForText(flag_ns_Str_.get())};
    const CGFloat width = CGTextMeasure(flag_ns_Str_.get(), style).width;
    const CGFloat x = panel.origin.x + (panel.size.width - width) / 2;
    const CGFloat baseline = panel.origin.y + panel.size.height / 4 - 1;
    CGContextSetRGBFillColor(context, 0, 0, 0, 0.2);
    for (const CGFloat dx : {1.0, 0.0, -1.0})
        CGContextShowTextAtPoint(context, flag_ns_Str_.get(), style, CGPointMake(x + dx, baseline - 1));
    CGContextSetRGBFillColor(context, 1, 1, 1, 1);
    CGContextShowTextAtPoint(context, flag_ns_Str_.get(), style, CGPointMake(x, baseline));
}

int Notice::redraw(double fraction)
{
    if (!ns_Window_)
        return -1;
    NSGraphicsContext* graphics = NSGraphicsContext::graphicsContextWithWindow(ns_Window_);
    if (!graphics)
        return 0;
    CGContextRef context = graphics->CGContext();
    const NSSize size = ns_Window_->frame().size;
    const NSRect panel = NSMakeRect(size.width / 2 - kPanelWidth / 2, size.height / 2 - kPanelHeight / 2, kPanelWidth, kPanelHeight);
    CGContextSaveGState(context);
    CGContextClearRect(context, NSMakeRect(0, 0, size.width, size.height));
    drawPanel(context, panel, fraction);
    NSGraphicsContext::saveGraphicsState();
    NSGraphicsContext::setCurrentContext(graphics);
    drawPicture(panel);
    NSGraphicsContext::restoreGraphicsState();
    drawString(context, panel);
    CGContextRestoreGState(context);
    graphics->flushGraphics();
    c_last_panel_opacity = fraction * kDarkestPanel;
    if (!ns_Window_->isVisible())
        ns_Window_->orderFront();
    return 0;
}

void Notice::Timer_INSTANCE_FLAGGING__()
{
    const double remaining = life_of_class__secs - (now() - start_time_of_timer);
    // A notice that goes is not drawn first: drawing would show a hidden one once more, over the
    // newer notice and whatever else is open.
    if (ns_Window_ != sg_lastWindow || remaining <= 0 || disposeNow) {
        delete this;
        return;
    }
    if (life_of_class__secs > 0)
        redraw(remaining / life_of_class__secs);
}

Notice* INSTANCE_FLAGGING__Create_self_Disposing_message(long mode, CFStringRef text, NSRect content, double red,
                                                         double green, double blue, double lifeSeconds, long drawType,
                                                         NSWindow* source)
{
    Notice* notice = Notice::init();
    notice->Timer__SETUP(lifeSeconds);
    notice->Create_Window(content, text, red, green, blue, drawType, source);
    notice->setMode(mode);
    return notice;
}
