#include "ui/windows/flash_window.h"

#include "core/cocoa_support.h"
#include "platform/cf/clock.h"
#include "platform/appkit/color.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/cf/array.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using core::cocoa::assertionFailed;

namespace {

constexpr CFTypeID kFlashWindowTypeID = 0x58424657;   // 'XBFW'
constexpr NSInteger kBelowScreenSaverLevel = 999;
constexpr CGFloat kMargin = 28;
constexpr CGFloat kGap = 20;
constexpr CGFloat kAboveFontSize = 28;
constexpr CGFloat kBelowFontSize = 20;
constexpr CGFloat kPanelRadius = 35;
constexpr CGFloat kPanelAlpha = 0.6;
constexpr double kFadeStepSeconds = 0.02;

std::vector<CFRef<CFStringRef>> linesOf(CFStringRef text)
{
    std::vector<CFRef<CFStringRef>> lines;
    if (!text)
        return lines;
    CFRef<CFArrayRef> parts = CFRef<CFArrayRef>::adopt(CFStringCreateArrayBySeparatingStrings(nullptr, text, CFSTR("\n")));
    for (CFIndex i = 0; i < CFArrayGetCount(parts.get()); ++i)
        lines.push_back(CFRef<CFStringRef>::retain(static_cast<CFStringRef>(CFArrayGetValueAtIndex(parts.get(), i))));
    return lines;
}

// The size of a text item: its widest line and its lines' heights, with a 2-point inset all round.
NSSize textItemSize(CFStringRef text, CGFloat fontSize)
{
    CGFloat width = 0;
    CGFloat height = 0;
    for (const auto& line : linesOf(text)) {
        const CGTextMetrics metrics = CGTextMeasure(line.get(), CGTextStyle{fontSize});
        width = std::max(width, metrics.width);
        height += metrics.height;
    }
    return NSMakeSize(width + 4, height + 4);
}

void drawTextItem(CGContextRef context, CFStringRef text, CGFloat fontSize, NSRect frame)
{
    const CGTextStyle style{fontSize};
    CGColorRef shadow = CGColorCreateGenericRGB(0, 0, 0, 0.6);
    CGContextSaveGState(context);
    CGContextSetShadowWithColor(context, CGSizeMake(2, -2), 3, shadow);
    CGContextSetRGBFillColor(context, 1, 1, 1, 1);
    CGFloat top = (frame.origin.y + frame.size.height) - 2;
    for (const auto& line : linesOf(text)) {
        const CGTextMetrics metrics = CGTextMeasure(line.get(), style);
        const CGFloat x = frame.origin.x + std::floor((frame.size.width - metrics.width) / 2);
        CGContextShowTextAtPoint(context, line.get(), style, CGPointMake(x, top - metrics.ascent));
        top -= metrics.height;
    }
    CGContextRestoreGState(context);
    CGColorRelease(shadow);
}


// Stacks the items from the bottom: 28 below the first, 20 between, each centred across.
XBFlashWindow::Layout layOut(NSSize below, NSSize icon, NSSize above)
{
    XBFlashWindow::Layout layout;
    NSRect* frames[] = {&layout.below, &layout.icon, &layout.above};
    const NSSize sizes[] = {below, icon, above};
    CGFloat widest = 0;
    for (const NSSize& size : sizes)
        widest = std::max(widest, size.width);
    const CGFloat width = widest + 2 * kMargin;
    CGFloat y = kMargin;
    CGFloat top = kMargin;
    for (int i = 0; i < 3; ++i) {
        if (sizes[i].width <= 0 && sizes[i].height <= 0)
            continue;
        *frames[i] = NSMakeRect(std::floor((width - sizes[i].width) / 2), y, sizes[i].width, sizes[i].height);
        top = y + sizes[i].height;
        y = top + kGap;
    }
    layout.content = NSMakeSize(width, top + kMargin);
    return layout;
}

NSRect screenFrameOrMain(const NSRect* screenFrame)
{
    if (screenFrame)
        return *screenFrame;
    const auto screens = platform::screens().screens();
    return screens.empty() ? NSMakeRect(0, 0, 0, 0) : screens.front().frame;
}

}  // namespace

void XBFillRoundedRect(CGContextRef context, NSRect rect, CGFloat radius)
{
    constexpr int kStepsPerCorner = 12;
    const CGFloat r = std::min({radius, rect.size.width / 2, rect.size.height / 2});
    const NSPoint centres[] = {{(rect.origin.x + rect.size.width) - r, (rect.origin.y + rect.size.height) - r},
                               {rect.origin.x + r, (rect.origin.y + rect.size.height) - r},
                               {rect.origin.x + r, rect.origin.y + r},
                               {(rect.origin.x + rect.size.width) - r, rect.origin.y + r}};
    CGContextBeginPath(context);
    for (int corner = 0; corner < 4; ++corner) {
        for (int step = 0; step <= kStepsPerCorner; ++step) {
            const double angle = (corner + double(step) / kStepsPerCorner) * std::numbers::pi / 2;
            const CGFloat x = centres[corner].x + r * std::cos(angle);
            const CGFloat y = centres[corner].y + r * std::sin(angle);
            if (corner == 0 && step == 0)
                CGContextMoveToPoint(context, x, y);
            else
                CGContextAddLineToPoint(context, x, y);
        }
    }
    CGContextClosePath(context);
    CGContextFillPath(context);
}

XBFlashWindow::XBFlashWindow(CFStringRef above, NSImage* icon, CFStringRef below)
    : NSWindow(NSMakeRect(0, 0, 100, 100), NSWindowStyleMaskBorderless),
      above_(CFRef<CFStringRef>::retain(above)),
      icon_(CFRef<NSImage*>::retain(icon)),
      below_(CFRef<CFStringRef>::retain(below))
{
}

XBFlashWindow* XBFlashWindow::initWithMessageAbove_icon_messageBelow_onScreen(CFStringRef above, NSImage* icon,
                                                                             CFStringRef below, const NSRect* screenFrame)
{
    auto* window = new XBFlashWindow(above, icon, below);
    window->setOpaque(false);
    window->setHidesOnDeactivate(true);
    window->setShowsResizeIndicator(false);
    window->setLevel(kBelowScreenSaverLevel);
    window->layout_ = layOut(below ? textItemSize(below, kBelowFontSize) : NSSize{},
                             icon ? icon->size() : NSSize{},
                             above ? textItemSize(above, kAboveFontSize) : NSSize{});
    const NSRect screen = screenFrameOrMain(screenFrame);
    const NSSize size = window->layout_.content;
    window->setFrame_display(NSMakeRect(std::floor((screen.origin.x + screen.size.width / 2) - size.width / 2),
                                        std::floor((screen.origin.y + screen.size.height / 2) - size.height / 2), size.width, size.height),
                             false);
    window->draw();
    return window;
}

XBFlashWindow::~XBFlashWindow()
{
    stopTimers();
}

CFTypeID XBFlashWindow::typeID() const
{
    return kFlashWindowTypeID;
}

void XBFlashWindow::draw()
{
    NSGraphicsContext* graphics = NSGraphicsContext::graphicsContextWithWindow(this);
    if (!graphics)
        return;
    CGContextRef context = graphics->CGContext();
    const NSRect bounds = NSMakeRect(0, 0, layout_.content.width, layout_.content.height);
    CGContextSaveGState(context);
    CGContextClearRect(context, bounds);
    CGContextSetRGBFillColor(context, 0, 0, 0, kPanelAlpha);
    XBFillRoundedRect(context, bounds, kPanelRadius);
    if (below_)
        drawTextItem(context, below_.get(), kBelowFontSize, layout_.below);
    if (icon_) {
        NSGraphicsContext::saveGraphicsState();
        NSGraphicsContext::setCurrentContext(graphics);
        icon_->drawInRect(layout_.icon);
        NSGraphicsContext::restoreGraphicsState();
    }
    if (above_)
        drawTextItem(context, above_.get(), kAboveFontSize, layout_.above);
    CGContextRestoreGState(context);
    graphics->flushGraphics();
}

void XBFlashWindow::flash(Completion completion)
{
    if (flashInProgress_)
        endFlash();
    beginFlash(std::move(completion));
}

void XBFlashWindow::stopFlash()
{
    if (flashInProgress_)
        endFlash();
}

void XBFlashWindow::close()
{
    CFRef<XBFlashWindow*> keep = CFRef<XBFlashWindow*>::retain(this);
    stopFlash();
    NSWindow::close();
}

void XBFlashWindow::beginFlash(Completion completion)
{
    if (flashInProgress_) {
        assertionFailed("!m_flashInProgress");
        return;
    }
    flashInProgress_ = true;
    completion_ = std::move(completion);
    setAlphaValue(1.0);
    orderFront();
    delay_ = CFRef<NSTimer*>::retain(
        NSTimer::scheduledTimerWithTimeInterval(kSecondsBeforeFade, false, [this](NSTimer*) { startFade(); }));
}

void XBFlashWindow::startFade()
{
    delay_ = {};
    fadeStart_ = platform::clock().uptimeSeconds();
    fade_ = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(kFadeStepSeconds, true, [this](NSTimer*) {
        const double progress = (platform::clock().uptimeSeconds() - fadeStart_) / kFadeSeconds;
        if (progress >= 1.0) {
            endFlash();
            return;
        }
        setAlphaValue(1.0 - progress);
    }));
}

void XBFlashWindow::stopTimers()
{
    if (delay_)
        delay_.get()->invalidate();
    if (fade_)
        fade_.get()->invalidate();
    delay_ = {};
    fade_ = {};
}

void XBFlashWindow::endFlash()
{
    if (!flashInProgress_) {
        assertionFailed("m_flashInProgress");
        return;
    }
    CFRef<XBFlashWindow*> keep = CFRef<XBFlashWindow*>::retain(this);
    flashInProgress_ = false;
    stopTimers();
    Completion completion = std::move(completion_);
    completion_ = nullptr;
    if (completion)
        completion();
    if (NSWindow::isLive(this))
        orderOut();
}
