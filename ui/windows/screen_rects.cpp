#include "ui/windows/screen_rects.h"

#include "platform/appkit/graphics.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr CGFloat kBracketOffset = 8;   // the upright, left of the controls
constexpr CGFloat kBracketEnd = 3;      // the arms end this far left of each control

SInt16 truncated(CGFloat value)
{
    return static_cast<SInt16>(std::clamp<CGFloat>(std::trunc(value), -32768, 32767));
}

// The centre of a frame in whole units, halved as integers.
Point centreOf(NSRect frame)
{
    const auto left = static_cast<SInt32>(frame.origin.x);
    const auto top = static_cast<SInt32>(frame.origin.y);
    const auto right = static_cast<SInt32>(frame.origin.x + frame.size.width);
    const auto bottom = static_cast<SInt32>(frame.origin.y + frame.size.height);
    return {static_cast<SInt16>((top + bottom) / 2), static_cast<SInt16>((left + right) / 2)};
}

}  // namespace

SInt32 q_NSWINDOW__Transform_NSRect_to_Global_QD_Rect(NSRect rect, Rect& global)
{
    const CGFloat H = platform::mainScreenHeight();
    global.left = truncated(rect.origin.x);
    global.right = truncated(rect.origin.x + rect.size.width);
    global.bottom = truncated(H - rect.origin.y);
    global.top = truncated(global.bottom - rect.size.height);
    return 0;
}

SInt32 q_NSWINDOW__Transform_Global_QD_Rect_to_NSRect(const Rect& global, NSRect& rect)
{
    const CGFloat H = platform::mainScreenHeight();
    rect = NSMakeRect(global.left, H - global.bottom, global.right - global.left, global.bottom - global.top);
    return 0;
}

SInt32 SCREEN__Transform_Global_QD_Rect_to_NSRect(const Rect& global, NSRect& rect)
{
    return q_NSWINDOW__Transform_Global_QD_Rect_to_NSRect(global, rect);
}

SInt32 NSWINDOW__Centre_on_main_Screen(NSWindow* window)
{
    const std::vector<platform::ScreenFrames> screens = platform::screens().screens();
    if (!window || screens.empty())
        return 0;
    const NSRect screen = screens.front().frame;
    NSRect frame = window->frame();
    frame.origin = NSMakePoint(screen.origin.x + screen.size.width / 2 - frame.size.width / 2,
                               screen.origin.y + screen.size.height / 2 - frame.size.height / 2);
    window->setFrame_display(frame, true);
    return 0;
}

std::optional<NSPoint> KQOriginBesideRect(NSRect frame, NSRect rect, NSRect visible)
{
    constexpr CGFloat kGap = 8;
    if (!NSIntersectsRect(frame, rect))
        return std::nullopt;
    const CGFloat top = std::min(NSMaxY(rect), NSMaxY(visible));
    const CGFloat y = std::max(top - frame.size.height, visible.origin.y);
    const CGFloat right = NSMaxX(rect) + kGap;
    if (right + frame.size.width <= NSMaxX(visible))
        return NSMakePoint(right, y);
    const CGFloat left = rect.origin.x - kGap - frame.size.width;
    if (left >= visible.origin.x)
        return NSMakePoint(left, y);
    return std::nullopt;
}

void KQMoveWindowBesideRect(NSWindow* window, NSRect rect)
{
    const std::vector<platform::ScreenFrames> screens = platform::screens().screens();
    if (!window || screens.empty())
        return;
    const NSPoint centre = NSMakePoint(NSMidX(rect), NSMidY(rect));
    const auto holder = std::find_if(screens.begin(), screens.end(),
                                     [&](const platform::ScreenFrames& screen) {
                                         const NSRect f = screen.frame;
                                         return centre.x >= f.origin.x && centre.x < NSMaxX(f) && centre.y >= f.origin.y && centre.y < NSMaxY(f);
                                     });
    const NSRect visible = (holder != screens.end() ? *holder : screens.front()).visibleFrame;
    if (const std::optional<NSPoint> origin = KQOriginBesideRect(window->frame(), rect, visible))
        window->setFrameOrigin(*origin);
}

void Line_link_buttons_LEFT(const NSView* first, const NSView* second)
{
    NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
    CGContextRef context = graphics ? graphics->CGContext() : nullptr;
    if (!first || !second || !context)
        return;
    const NSRect a = first->frame();
    const NSRect b = second->frame();
    // Through pixel centres, so that each line covers one row or column of pixels.
    const CGFloat upright = std::floor(std::min(a.origin.x, b.origin.x)) - kBracketOffset + 0.5;
    const CGFloat aMiddle = std::floor(a.origin.y + a.size.height / 2) + 0.5;
    const CGFloat bMiddle = std::floor(b.origin.y + b.size.height / 2) + 0.5;
    constexpr CGFloat grey = 40000.0 / 65535.0;
    CGContextSetRGBStrokeColor(context, grey, grey, grey, 1);
    CGContextSetLineWidth(context, 1);
    CGContextMoveToPoint(context, std::floor(a.origin.x) - kBracketEnd, aMiddle);
    CGContextAddLineToPoint(context, upright, aMiddle);
    CGContextAddLineToPoint(context, upright, bMiddle);
    CGContextAddLineToPoint(context, std::floor(b.origin.x) - kBracketEnd, bMiddle);
    CGContextStrokePath(context);
    CGContextSetRGBStrokeColor(context, 0, 0, 0, 1);
}

Point Get_Central_point_Between(const NSView* first, const NSView* second)
{
    if (!first || !second)
        return {0, 0};
    const Point a = centreOf(first->frame());
    const Point b = centreOf(second->frame());
    return {static_cast<SInt16>((a.v + b.v) / 2), static_cast<SInt16>((a.h + b.h) / 2)};
}
