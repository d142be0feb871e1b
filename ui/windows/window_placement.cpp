#include "ui/windows/window_placement.h"

#include "core/window_services.h"
#include "core/window_types.h"
#include "platform/appkit/views/window_manager_frame.h"
#include "ui/windows/best_screen.h"
#include "ui/windows/front_windows.h"
#include "ui/port_accessors.h"
#include "ui/services.h"
#include "ui/windows/window_existence.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

constexpr SInt16 kFitMargin = 10;

bool intersect(const Rect& a, const Rect& b)
{
    return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// The edges that clear stretches of the area can have: the area's and the kept rectangles'.
std::vector<SInt16> edges(SInt16 low, SInt16 high, const std::vector<Rect>& kept, SInt16 Rect::*first, SInt16 Rect::*second)
{
    std::vector<SInt16> found{low, high};
    for (const Rect& r : kept)
        for (const SInt16 edge : {r.*first, r.*second})
            if (edge > low && edge < high)
                found.push_back(edge);
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

}  // namespace

Rect Rect_Clear_Of(const Rect& rect, const std::vector<Rect>& kept, const Rect& area, SInt16 minimumWidth,
                   SInt16 minimumHeight)
{
    const auto clear = [&kept](const Rect& r) { return std::none_of(kept.begin(), kept.end(), [&r](const Rect& k) { return intersect(r, k); }); };
    if (clear(rect))
        return rect;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    const std::vector<SInt16> xs = edges(area.left, area.right, kept, &Rect::left, &Rect::right);
    const std::vector<SInt16> ys = edges(area.top, area.bottom, kept, &Rect::top, &Rect::bottom);
    Rect best = rect;
    bool whole = false;
    long bestArea = 0, bestDistance = std::numeric_limits<long>::max();
    for (size_t l = 0; l < xs.size(); ++l)
        for (size_t r = l + 1; r < xs.size(); ++r)
            for (size_t t = 0; t < ys.size(); ++t)
                for (size_t b = t + 1; b < ys.size(); ++b) {
                    const Rect stretch{ys[t], xs[l], ys[b], xs[r]};
                    const int w = std::min(width, xs[r] - xs[l]), h = std::min(height, ys[b] - ys[t]);
                    const bool fits = w == width && h == height;
                    if ((whole && !fits) || w < minimumWidth || h < minimumHeight || !clear(stretch))
                        continue;
                    const int left = std::clamp<int>(rect.left, xs[l], xs[r] - w), top = std::clamp<int>(rect.top, ys[t], ys[b] - h);
                    const long distance = std::labs(left - rect.left) + std::labs(top - rect.top);
                    const long size = static_cast<long>(w) * h;
                    if (fits != whole ? fits : (size > bestArea || (size == bestArea && distance < bestDistance))) {
                        whole = fits;
                        bestArea = size;
                        bestDistance = distance;
                        best = Rect{static_cast<SInt16>(top), static_cast<SInt16>(left), static_cast<SInt16>(top + h),
                                    static_cast<SInt16>(left + w)};
                    }
                }
    return best;
}

Rect WINDOW__Get_Screen_Rect(WindowRef window)
{
    const NSWindow* host = NSWindow::fromWindowRef(window);
    if (!host)
        return WINDOW__Get_outside_Window_Rect(window);
    Rect rect{};
    std::ignore = GetWindowBounds(window, kWindowContentRgn, &rect);
    const NSWindowManagerFrame around = NSWindow_windowManagerFrame(host);
    rect.top = static_cast<SInt16>(rect.top - host->barsAboveContentHeight() - around.top);
    rect.left = static_cast<SInt16>(rect.left - around.left);
    rect.bottom = static_cast<SInt16>(rect.bottom + around.bottom);
    rect.right = static_cast<SInt16>(rect.right + around.right);
    return rect;
}

void WINDOW__Move_Clear_Of_Windows(WindowRef window, const std::vector<WindowRef>& kept, bool mayShrink)
{
    std::vector<Rect> keptRects;
    for (WindowRef other : kept)
        if (other != window && IsValidWindowPtr(other) && IsWindowVisible(other))
            keptRects.push_back(WINDOW__Get_Screen_Rect(other));
    WINDOW__Move_Clear_Of_Rects(window, keptRects, mayShrink);
}

void WINDOW__Place_Clear_Of_Code_Buttons(NSWindow* window, bool ofPicture)
{
    WINDOW__Place_Clear_Of_Code_Buttons(window, ofPicture, {});
}

void WINDOW__Place_Clear_Of_Code_Buttons(NSWindow* window, bool ofPicture, const std::vector<WindowRef>& besides)
{
    if (!window || !uiServices().codingAreas)
        return;
    std::vector<Rect> kept = uiServices().codingAreas(window, ofPicture);
    if (kept.empty())
        return;
    for (WindowRef other : besides)
        if (other != window->windowRef_() && IsValidWindowPtr(other))
            kept.push_back(WINDOW__Get_Screen_Rect(other));
    WINDOW__Move_Clear_Of_Rects(window->windowRef_(), kept, false);
}

void WINDOW__Move_Clear_Of_Rects(WindowRef window, const std::vector<Rect>& keptRects, bool mayShrink)
{
    NSWindow* host = NSWindow::fromWindowRef(window);
    if (!host)
        return;
    const Rect now = WINDOW__Get_Screen_Rect(window);
    const SInt32 screen = std::max<SInt32>(SCREEN___Get_Best_Screen_to_fit_NSWindow_on__1109(host), 0);
    const Rect area = Get_Available_Window_Position_Rect_For_DisplayID(static_cast<UInt32>(screen));
    Rect content{};
    std::ignore = GetWindowBounds(window, kWindowContentRgn, &content);
    const NSSize smallest = Host_Window_Minimum_Content_Size(static_cast<SInt32>(windowType_F(window)));
    const SInt16 around = static_cast<SInt16>((now.right - now.left) - (content.right - content.left));
    const SInt16 above = static_cast<SInt16>((now.bottom - now.top) - (content.bottom - content.top));
    const Rect placed = Rect_Clear_Of(now, keptRects, area,
                                      mayShrink ? static_cast<SInt16>(smallest.width + around) : static_cast<SInt16>(now.right - now.left),
                                      mayShrink ? static_cast<SInt16>(smallest.height + above) : static_cast<SInt16>(now.bottom - now.top));
    if (placed.left != now.left || placed.top != now.top)
        Shift_Window(window, static_cast<SInt16>(placed.left - now.left), static_cast<SInt16>(placed.top - now.top));
    if (placed.right - placed.left != now.right - now.left || placed.bottom - placed.top != now.bottom - now.top)
        SizeWindow(window, static_cast<SInt16>(placed.right - placed.left - around), static_cast<SInt16>(placed.bottom - placed.top - above), true);
}

void WINDOW__Order_Behind_Windows(WindowRef window, const std::vector<WindowRef>& kept)
{
    NSWindow* host = NSWindow::fromWindowRef(window);
    const SInt32 place = KQGetWindowOrder(host);
    NSWindow* rearmost = nullptr;
    for (WindowRef other : kept)
        if (NSWindow* shown = other != window ? NSWindow::fromWindowRef(other) : nullptr; shown && shown->isVisible())
            if (const SInt32 order = KQGetWindowOrder(shown); order > place && order > KQGetWindowOrder(rearmost))
                rearmost = shown;
    if (place > 0 && rearmost)
        host->orderWindow_relativeTo(NSWindowBelow, rearmost->windowNumber());
}

Rect WINDOW__Get_outside_Window_Rect(WindowRef window)
{
    Rect frame{};
    std::ignore = GetWindowBounds(window, kWindowStructureRgn, &frame);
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
