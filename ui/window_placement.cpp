#include "ui/window_placement.h"

#include "core/window_services.h"
#include "core/window_types.h"
#include "ui/best_screen.h"
#include "ui/front_windows.h"
#include "ui/port_accessors.h"
#include "ui/window_existence.h"

#include <cstdlib>

namespace {

constexpr SInt16 kMainScreenInset = 3;
constexpr SInt16 kRightEdgeSlack = 4;
constexpr SInt16 kFitMargin = 10;

}  // namespace

Rect WINDOW__Get_outside_Window_Rect(WindowRef window)
{
    Rect frame{};
    GetWindowBounds(window, kWindowStructureRgn, &frame);
    return frame;
}

bool Do_Rects_Overlap(const Rect& a, const Rect& b)
{
    const int dh = std::abs((a.left + a.right) / 2 - (b.left + b.right) / 2);
    const int dv = std::abs((a.top + a.bottom) / 2 - (b.top + b.bottom) / 2);
    return 2 * dh < (a.right - a.left) + (b.right - b.left) && 2 * dv < (a.bottom - a.top) + (b.bottom - b.top);
}

bool Do_Rects_Overlap(const NSRect& a, const NSRect& b)
{
    const CGFloat width = std::min(a.origin.x + a.size.width, b.origin.x + b.size.width) - std::max(a.origin.x, b.origin.x);
    const CGFloat height =
        std::min(a.origin.y + a.size.height, b.origin.y + b.size.height) - std::max(a.origin.y, b.origin.y);
    return width > 0 && height > 0;
}

bool WINDOW__Do_Windows_Overlap_V2(WindowRef a, WindowRef b)
{
    return a && b && a != b && Do_Rects_Overlap(WINDOW__Get_outside_Window_Rect(a), WINDOW__Get_outside_Window_Rect(b));
}

Rect Main_Screen_Shifted_Rect(Rect content, const Rect& allowed)
{
    const auto shift = [&content](int dh, int dv) {
        content.left = static_cast<SInt16>(content.left + dh);
        content.right = static_cast<SInt16>(content.right + dh);
        content.top = static_cast<SInt16>(content.top + dv);
        content.bottom = static_cast<SInt16>(content.bottom + dv);
    };
    if (content.right > allowed.right - kRightEdgeSlack)
        shift(allowed.right - kRightEdgeSlack - content.right, 0);
    if (content.left < allowed.left)
        shift(allowed.left - content.left, 0);
    if (content.top < allowed.top)
        shift(0, allowed.top - content.top);
    if (content.bottom > allowed.bottom)
        shift(0, allowed.bottom - content.bottom);
    return content;
}

SInt32 Move_Window_On_MAIN_Screen_If_Necessary(WindowRef window)
{
    if (!window)
        return 0;
    const Rect available = Get_Available_Window_Position_Rect_Main_Screen();
    const Rect allowed{static_cast<SInt16>(available.top + kMainScreenInset),
                       static_cast<SInt16>(available.left + kMainScreenInset),
                       static_cast<SInt16>(available.bottom - kMainScreenInset),
                       static_cast<SInt16>(available.right - kMainScreenInset)};
    const Rect content = Port_Rect_Global(window);
    const Rect shifted = Main_Screen_Shifted_Rect(content, allowed);
    if (shifted.left == content.left && shifted.top == content.top)
        return 0;
    MoveWindow(window, shifted.left, shifted.top, false);
    return 1;
}

SInt32 Move_Window_On_Screen_If_Necessary(WindowRef window)
{
    if (window)
        WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(NSWindow::fromWindowRef(window), window);
    return 0;
}

SInt32 WINDOW__OffSet_Window_if_in_the_same_position_as_another_window__1101(NSWindow* window, WindowRef windowRef,
                                                                              long dx, long dy, long maximum)
{
    if (!window && windowRef)
        window = NSWindow::fromWindowRef(windowRef);
    if (!window)
        return -1;
    long moves = 0;
    bool restart = true;
    while (restart) {
        restart = false;
        const NSRect start = window->frame();
        for (NSWindow* other : NSWindow::windows()) {
            if (other == window || !(other->frame() == start))
                continue;
            const NSRect moved = window->frame();
            window->setFrame_display(NSOffsetRect(moved, dx, -dy), false);
            if (++moves < maximum) {
                restart = true;
                break;
            }
        }
    }
    return 0;
}

NSSize Host_Window_Minimum_Content_Size(SInt32 type)
{
    return type == TIMELINE_WINDOW ? NSMakeSize(500, 180) : NSMakeSize(300, 200);
}

SInt32 Position_Window(WindowRef window, const Rect& content)
{
    if (!window)
        return -1;
    MoveWindow(window, content.left, content.top, false);
    SizeWindow(window, static_cast<SInt16>(content.right - content.left), static_cast<SInt16>(content.bottom - content.top),
               true);
    return 0;
}

SInt32 Position_Window(NSWindow* window, const Rect& content)
{
    return Position_Window(window ? window->windowRef_() : nullptr, content);
}

SInt32 WINDOW__Position_Window(NSWindow* nswindow, WindowRef window, const Rect& content)
{
    if (!WINDOW__Window_Exists(nswindow, window))
        return -1;
    return Position_Window(nswindow ? nswindow->windowRef_() : window, content);
}

void Shift_Window(WindowRef window, SInt16 dx, SInt16 dy)
{
    if (!window)
        return;
    const Rect content = Port_Rect_Global(window);
    MoveWindow(window, static_cast<SInt16>(content.left + dx), static_cast<SInt16>(content.top + dy), false);
}

SInt32 WINDOW__Shift_Window(NSWindow* nswindow, WindowRef window, SInt16 dx, SInt16 dy)
{
    Shift_Window(nswindow ? nswindow->windowRef_() : window, dx, dy);
    return 0;
}

void Centre_Window_on_Screen(WindowRef window)
{
    if (!window)
        return;
    const Rect available = Get_Available_Window_Position_Rect_Main_Screen();
    const Rect content = Port_Rect_Global(window);
    MoveWindow(window, static_cast<SInt16>((available.right - (content.right - content.left)) / 2),
               static_cast<SInt16>((available.bottom - (content.bottom - content.top)) / 2), false);
}

SInt32 Reduce_Window_Height_if_too_big_to_fit_on_main_screen(WindowRef window)
{
    if (!window)
        return 0;
    const Rect available = Get_Available_Window_Position_Rect_Main_Screen();
    const int tallest = available.bottom - WINDOW__Get_Title_Bar_Height(window) - available.top - kFitMargin;
    const Rect content = Port_Rect_Global(window);
    if (content.bottom - content.top > tallest)
        SizeWindow(window, static_cast<SInt16>(content.right - content.left), static_cast<SInt16>(tallest), true);
    return 0;
}
