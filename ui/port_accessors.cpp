// Port, screen, flush, mouse-button and cursor accessors over the layer.
#include "ui/port_accessors.h"

#include "core/drawing_host.h"
#include "core/event_pump.h"
#include "core/rectangles.h"
#include "core/time.h"
#include "core/window_services.h"
#include "platform/cf/clock.h"
#include "platform/appkit/cursor.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows/window_updates.h"
#include "ui/windows/display_screens.h"

#include <algorithm>
#include <cmath>

SInt32 g_dont_flush_port = 0;

namespace {

UInt32 gLastThrottledFlushTicks = 0;
double gLastThrottledFlushSeconds = 0;
SInt32 gCursorHides = 0;

// A rectangle of the screens (bottom-left system) in global top-left coordinates, unrounded.
CGRect topLeftRect(NSRect r)
{
    return CGRectMake(r.origin.x, platform::mainScreenHeight() - r.origin.y - r.size.height, r.size.width,
                      r.size.height);
}

SInt16 truncated(CGFloat value)
{
    return static_cast<SInt16>(std::clamp<CGFloat>(std::trunc(value), -32768, 32767));
}

Rect globalRect(NSRect r)
{
    const CGRect g = topLeftRect(r);
    return {truncated(g.origin.y), truncated(g.origin.x), truncated(g.origin.y + g.size.height),
            truncated(g.origin.x + g.size.width)};
}

Rect mainScreenArea(NSRect platform::ScreenFrames::*area)
{
    const std::vector<platform::ScreenFrames> screens = platform::screens().screens();
    return screens.empty() ? Rect{0, 0, 0, 0} : globalRect(screens.front().*area);
}

Rect boundingRect(const Rect& a, const Rect& b)
{
    return {std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom), std::max(a.right, b.right)};
}

void flushNow(WindowRef window)
{
    std::ignore = HIWindowFlush(window);
}

}  // namespace

Rect Get_Screen_Bits_Bounds_Rect_CB()
{
    return mainScreenArea(&platform::ScreenFrames::frame);
}

Rect Get_Available_Window_Position_Rect_Main_Screen()
{
    return mainScreenArea(&platform::ScreenFrames::visibleFrame);
}

Rect Get_Available_Window_Position_Rect_2_screens()
{
    const Rect main = Get_Available_Window_Position_Rect_Main_Screen();
    if (Get_Number_of_Non_Mirrored_Screens() < 2)
        return main;
    Rect other{0, 0, 0, 0};
    Get_Rect_Of_Non_Main_Screen(other);
    return boundingRect(main, other);
}

SInt32 Move_Rect_On_Screen_If_Necessary(Rect& rect, SInt16 margin)
{
    return Move_Rect_Inside_Rect_If_Necessary(rect, Get_Available_Window_Position_Rect_2_screens(), margin);
}

SInt32 Mouse_is_at_or_beyond_screen_edge()
{
    const Rect area = Get_Available_Window_Position_Rect_2_screens();
    Point mouse{0, 0};
    GetGlobalMouse(&mouse);
    return mouse.h <= area.left || mouse.h >= area.right - 1 || mouse.v <= area.top || mouse.v >= area.bottom - 1 ? 1 : 0;
}

Rect Get_Available_Window_Position_Rect_For_DisplayID(UInt32 displayID)
{
    const std::vector<platform::ScreenFrames> screens = platform::screens().screens();
    if (displayID >= screens.size())
        return {0, 0, 0, 0};
    return globalRect(screens[displayID].visibleFrame);
}

Rect Get_Biggest_Screen_Rect()
{
    const std::vector<platform::ScreenFrames> screens = platform::screens().screens();
    const platform::ScreenFrames* widest = nullptr;
    for (const platform::ScreenFrames& screen : screens)
        if (!widest || screen.frame.size.width > widest->frame.size.width)
            widest = &screen;
    return widest ? globalRect(widest->visibleFrame) : Rect{0, 0, 0, 0};
}

WindowRef Get_Port_Window()
{
    GrafPtr port = nullptr;
    GetPort(&port);
    return GetWindowFromPort(port);
}

Point Get_current_port_Pen_Location()
{
    Point pen{0, 0};
    GetPen(&pen);
    return pen;
}

void ClipRect_portRect(WindowRef window)
{
    if (!Window_Exists(window))
        return;
    const Rect port = Port_Rect(window);
    ClipRect(&port);
}

void WINDOW__ClipRect_portRect(NSWindow* nswindow, WindowRef window)
{
    const Rect port = WINDOW__Port_Rect(nswindow, window);
    ClipRect(&port);
}

void WINDOW__ClipRect_portRect(NSWindow* nswindow)
{
    NSGraphicsContext* context = NSGraphicsContext::currentContext();
    if (!context)
        return;
    const NSRect content = nswindow ? nswindow->contentRectForFrameRect(nswindow->frame()) : NSZeroRect;
    CGContextClipToRect(context->CGContext(), content);
}

Rect Get_Visible_Region_Box_Rect(WindowRef window)
{
    return Window_Exists(window) ? Port_Rect(window) : Rect{0, 0, 0, 0};
}

void InvalRect_full_window(WindowRef window)
{
    const Rect port = Port_Rect(window);
    std::ignore = InvalWindowRect(window, &port);
}

void InvalRect_port(const Rect& r)
{
    std::ignore = InvalWindowRect(Get_Port_Window(), &r);
}

void Flush(WindowRef window)
{
    if (window && !g_dont_flush_port)
        flushNow(window);
}

void Flush_Window_Port(WindowRef window)
{
    Flush(window);
}

void Flush_Window_Port_Rect(WindowRef window, const Rect& r)
{
    if (r.left != r.right)
        Flush(window);
}

void Flush_Window_Port_Ticks(WindowRef window, UInt32 ticks)
{
    const UInt32 now = platform::clock().ticks();
    if (now - gLastThrottledFlushTicks < ticks)
        return;
    flushNow(window);
    gLastThrottledFlushTicks = now;
}

SInt32 Flush_Window_Port_Secs(WindowRef window, double seconds)
{
    const double now = Secs();
    if (now - gLastThrottledFlushSeconds < seconds)
        return 0;
    flushNow(window);
    gLastThrottledFlushSeconds = now;
    return 1;
}

void Reset_Throttled_Flush()
{
    gLastThrottledFlushTicks = 0;
    gLastThrottledFlushSeconds = 0;
}

void GetMouse_(Point& where)
{
    GetMouse_(where, Get_Port_Window());
}

void GetMouse_(Point& where, WindowRef window)
{
    GetGlobalMouse(&where);
    if (!window)
        return;
    const Rect content = WINDOW__Port_Rect_Global(NSWindow::fromWindowRef(window), window);
    where.v = static_cast<SInt16>(where.v - content.top);
    where.h = static_cast<SInt16>(where.h - content.left);
}

Point WINDOW__GetMouse_Local_QD(NSWindow* nswindow, WindowRef window)
{
    Point where{0, 0};
    if (nswindow)
        GetMouse_(where, nswindow->windowRef_());
    else if (window)
        GetMouse_(where, window);
    return where;
}

UInt32 Button_()
{
    return GetCurrentButtonState();
}

UInt32 Button_OSX()
{
    core::handleNextEvent(0.001);
    return platform::eventPump().mouseButtons();
}

UInt32 Button_OSX(long)
{
    return Button_OSX();
}

void NSCursor__HideCocoaCursor()
{
    NSCursor::hide();
    ++gCursorHides;
}

SInt32 NSCursor__ShowCocoaCursor()
{
    const SInt32 hides = gCursorHides;
    for (; gCursorHides > 0; --gCursorHides)
        NSCursor::unhide();
    return hides;
}

Boolean PtInRect__64(Point point, const Rect& rect)
{
    return point.h >= rect.left && point.h < rect.right && point.v >= rect.top && point.v < rect.bottom;
}
