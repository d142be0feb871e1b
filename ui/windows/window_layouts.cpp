#include "ui/windows/window_layouts.h"

#include "core/window_services.h"
#include "core/window_types.h"
#include "ui/windows/front_windows.h"
#include "ui/port_accessors.h"
#include "ui/windows/screen_updates.h"
#include "ui/windows/window_placement.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <array>

namespace {

constexpr PropertyCreator kLayoutCreator = 'YLID';
constexpr PropertyTag kLayoutRect = 'R_R1';
constexpr SInt16 kRecallMargin = 15;

// The rectangle moved (not resized) inside the bounds where it sticks out: right and bottom first,
// so that a rectangle larger than the bounds keeps its top left inside.
Rect movedInside(Rect rect, const Rect& bounds)
{
    const auto shift = [](SInt16& low, SInt16& high, SInt16 min, SInt16 max) {
        SInt16 by = 0;
        if (high > max)
            by = static_cast<SInt16>(max - high);
        if (low + by < min)
            by = static_cast<SInt16>(min - low);
        low = static_cast<SInt16>(low + by);
        high = static_cast<SInt16>(high + by);
    };
    shift(rect.left, rect.right, bounds.left, bounds.right);
    shift(rect.top, rect.bottom, bounds.top, bounds.bottom);
    return rect;
}

void moveTopTo(WindowRef window, SInt16 top)
{
    MoveWindow(window, Port_Rect_Global(window).left, top, false);
}

}  // namespace

SInt32 Memorize_window_layout(NSWindow* window, WindowRef windowRef)
{
    if (!windowRef && window)
        windowRef = window->windowRef_();
    if (!windowRef || !windowType_F(windowRef))
        return 0;
    const Rect rect = Port_Rect_Global(windowRef);
    const std::array<SInt16, 4> stored{rect.top, rect.left, rect.bottom, rect.right};
    std::ignore = SetWindowProperty(windowRef, kLayoutCreator, kLayoutRect, sizeof stored, stored.data());
    return 0;
}

SInt32 Memorize_all_window_layouts()
{
    for (NSWindow* window : NSWindow::windows())
        Memorize_window_layout(window, window->windowRef_());
    return 0;
}

bool Remembered_window_layout(WindowRef window, Rect& rect)
{
    std::array<SInt16, 4> stored{};
    ByteCount size = 0;
    if (!window || GetWindowProperty(window, kLayoutCreator, kLayoutRect, sizeof stored, &size, stored.data()) != noErr ||
        size != sizeof stored)
        return false;
    rect = Rect{stored[0], stored[1], stored[2], stored[3]};
    return true;
}

SInt32 Recall_window_layout()
{
    Disable_Screen_Updates(10);
    Rect screen = Get_Available_Window_Position_Rect_Main_Screen();
    screen = Rect{static_cast<SInt16>(screen.top + kRecallMargin), static_cast<SInt16>(screen.left + kRecallMargin),
                  static_cast<SInt16>(screen.bottom - kRecallMargin), static_cast<SInt16>(screen.right - kRecallMargin)};
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        Rect rect{};
        const SInt32 type = windowType_F(window);
        if (!Remembered_window_layout(window, rect) || !type || type == TOOLBAR_WINDOW || type == CAPTURE_VX2_WINDOW)
            continue;
        Position_Window(window, movedInside(rect, screen));
    }
    Enable_Screen_Updates(10);
    return 0;
}

std::vector<SInt16> Stagger_Targets(SInt16 frontTop, long count, long step)
{
    std::vector<SInt16> targets;
    for (long k = 0; k < count; ++k)
        targets.push_back(static_cast<SInt16>(frontTop - k * step));
    return targets;
}

SInt32 Stagger_Windows_of_Type(long type, long step)
{
    std::vector<WindowRef> windows;
    for (WindowRef window = Front_Window_Of_Type(static_cast<SInt32>(type)); window;
         window = Get_Next_Window_Of_Type(window, static_cast<SInt32>(type)))
        windows.push_back(window);
    if (windows.empty())
        return 0;
    const SInt16 top = Port_Rect_Global(windows.front()).top;
    const std::vector<SInt16> targets = Stagger_Targets(top, static_cast<long>(windows.size()), step);
    const long distance = targets.front() - targets.back();
    for (long o = 0; o < distance; ++o)
        for (std::size_t k = 0; k < windows.size(); ++k)
            moveTopTo(windows[k], static_cast<SInt16>(top - o * (top - targets[k]) / distance));
    for (std::size_t k = 0; k < windows.size(); ++k)
        moveTopTo(windows[k], targets[k]);
    return 0;
}
