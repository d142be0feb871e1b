// The walks of the window list and the bulk operations over its windows.
#include "ui/windows/window_order.h"

#include "core/window_services.h"
#include "core/window_types.h"
#include "platform/toolbox/events.h"
#include "ui/command_targets.h"
#include "ui/dialogs/floating_dialog.h"
#include "ui/windows/front_windows.h"
#include "ui/port_accessors.h"
#include "ui/windows/window_existence.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_titles.h"

#include <vector>

namespace {

template <typename Keep>
SInt32 countWindows(Keep keep)
{
    SInt32 count = 0;
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window))
        count += keep(window) ? 1 : 0;
    return count;
}

CFRef<CFStringRef> titleOf(WindowRef window)
{
    CFStringRef title = nullptr;
    if (CopyWindowTitleAsCFString(window, &title) != noErr)
        return {};
    return CFRef<CFStringRef>::adopt(title);
}

bool inList(WindowRef window)
{
    return window && firstOfWindowList([window](WindowRef w) { return w == window; });
}

bool isOverlay(WindowRef window)
{
    return Get_Window_Class(window) == kOverlayWindowClass;
}

// A window that can be under a point: one of the program's, on screen.
bool shownOurs(WindowRef window)
{
    return Our_Window(window) && IsWindowVisible(window);
}

bool holds(const Rect& area, Point point)
{
    return PtInRect__64(point, area);
}

// Closes the window through its type's closer: whether it is gone.
bool closed(WindowRef window)
{
    WINDOW__Close_Dispose_Window(window);
    return !Exists(window);
}

// Closes the first window the filter keeps, again and again, until none is left or one stays.
template <typename Keep>
void closeEvery(Keep keep)
{
    while (WindowRef window = firstOfWindowList(keep)) {
        if (!closed(window))
            return;
    }
}

}  // namespace

WindowRef Which_window_is_Foremost(WindowRef a, WindowRef b)
{
    if (!inList(a))
        a = nullptr;
    if (!inList(b))
        b = nullptr;
    if (!a || !b)
        return a ? a : b;
    if (a == b)
        return nullptr;
    return firstOfWindowList([a, b](WindowRef w) { return w == a || w == b; });
}

WindowRef Bottom_Window()
{
    WindowRef last = nullptr;
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window))
        last = window;
    return last;
}

SInt32 Get_Nth_layer_position_of_window_for_Type(WindowRef window)
{
    const SInt32 type = window ? windowType_F(window) : 0;
    if (!type)
        return 0;
    SInt32 position = 0;
    for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w)) {
        if (windowType_F(w) != type)
            continue;
        ++position;
        if (w == window)
            return position;
    }
    return 0;
}

SInt32 SendBehind_if_necessary(WindowRef window, WindowRef behind)
{
    if (window && behind && GetNextWindow(behind) == window)
        return 0;
    SendBehind(window, behind);
    return 1;
}

SInt32 Count_Windows()
{
    return countWindows([](WindowRef w) { return Our_Window(w) != 0; });
}

SInt32 Count_Windows_of_Type(SInt32 type)
{
    return countWindows([type](WindowRef w) { return windowType_F(w) == type; });
}

WindowRef Get_Nth_Window_of_Type(SInt32 n, SInt32 type)
{
    SInt32 seen = 0;
    return firstOfWindowList([&](WindowRef w) { return windowType_F(w) == type && ++seen >= n; });
}

SInt32 Count_of_Movie_DISPLAY_Windows(WindowRef& window)
{
    window = nullptr;
    if (!FrontWindow_NF_ns())
        return 0;
    SInt32 count = 0;
    for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w)) {
        if (windowType_BASE(w) != MOVIE_DISPLAY_WINDOW)
            continue;
        ++count;
        window = w;
    }
    return count;
}

void Get_Top_Movie_Display_Window_with_name(CFStringRef title, WindowRef& window)
{
    if (!FrontWindow_P())
        return;
    if (WindowRef found = firstOfWindowList([title](WindowRef w) {
            return windowType_BASE(w) == MOVIE_DISPLAY_WINDOW && windowTitleEquals(w, title, 0);
        }))
        window = found;
}

WindowRef Get_WindowPtr_with_Title(CFStringRef title)
{
    return firstOfWindowList([title](WindowRef w) { return windowTitleEquals(w, title, kCFCompareCaseInsensitive); });
}

SInt32 Get_Rect_of_first_window_of_the_same_TYPE_and_with_the_SAME_NAME(WindowRef window, Rect& rect, WindowRef& other)
{
    rect = Rect{};
    other = nullptr;
    const SInt32 type = window ? windowType_F(window) : 0;
    if (!type || !inList(window))
        return -1;
    const CFRef<CFStringRef> title = titleOf(window);
    const auto sameTypeAndTitle = [&](WindowRef w) {
        return w != window && windowType_F(w) == type && windowTitleEquals(w, title.get(), 0);
    };
    other = firstOfWindowList(sameTypeAndTitle);
    if (other)
        rect = Port_Rect_Global(other);
    return 0;
}

WindowRef Get_Window_Pointer_Is_Over(Point global)
{
    if (!FrontWindow())
        return nullptr;
    return firstOfWindowList([global](WindowRef w) { return shownOurs(w) && holds(Port_Rect_Global(w), global); });
}

WindowRef Get_Window_Pointer_is_Over_EXCLUDING_Overlay_Windows(Point global)
{
    if (!FrontWindow())
        return nullptr;
    return firstOfWindowList([global](WindowRef w) {
        if (!shownOurs(w) || isOverlay(w))
            return false;
        Rect frame{};
        WINDOW__Get_window_outside_frame_Global_Rect(w, frame);
        return holds(frame, global);
    });
}

WindowRef Get_Window_Pointer_is_Over_EXCLUDING_Overlay_Windows()
{
    if (!FrontWindow())
        return nullptr;
    Point mouse{};
    GetGlobalMouse(&mouse);
    return firstOfWindowList(
        [mouse](WindowRef w) { return shownOurs(w) && !isOverlay(w) && holds(Port_Rect_Global(w), mouse); });
}

NSWindow* KQWindowGetWindowPointerIsOver()
{
    Point mouse{};
    GetGlobalMouse(&mouse);
    for (NSWindow* window : NSWindow::orderedWindows()) {
        Rect frame{};
        WINDOW__Get_window_outside_frame_Global_Rect(window->windowRef_(), frame);
        if (holds(frame, mouse))
            return window;
    }
    return nullptr;
}

void Close_dispose_ALL_Windows_of_Type(SInt32 type)
{
    closeEvery([type](WindowRef w) { return windowType_F(w) == type; });
}

SInt32 Close_dispose_ALL_Windows_of_Front_Floating_Dialog_of_Variation(SInt32 variation)
{
    closeEvery([variation](WindowRef w) {
        if (windowType_F(w) != FLOATING_DIALOG_WINDOW)
            return false;
        const auto* dialog = static_cast<Floating_Dialog_Class*>(Object_Ptr(w, FLOATING_DIALOG_WINDOW));
        return dialog && dialog->variation == variation;
    });
    return 0;
}

void Close_dispose_ALL_Windows_with_Name_except(CFStringRef title, WindowRef keep)
{
    if (!title || CFStringGetLength(title) == 0)
        return;
    closeEvery([&](WindowRef w) { return w != keep && windowTitleEquals(w, title, kLooseTitleCompare); });
}

SInt32 Delete_other_windows_of_the_same_TYPE_and_with_the_SAME_NAME(WindowRef window)
{
    const SInt32 type = window ? windowType_F(window) : 0;
    if (!type || !inList(window))
        return -1;
    const CFRef<CFStringRef> title = titleOf(window);
    closeEvery([&](WindowRef w) {
        return w != window && windowType_F(w) == type && windowTitleEquals(w, title.get(), 0);
    });
    if (WindowRef front = FrontWindow_P())
        SetPortWindowPort(front);
    return 0;
}

SInt32 Cycle_Layer_of_Window_Type(SInt32 type)
{
    WindowRef front = Get_Nth_Window_of_Type(1, type);
    WindowRef bottom = Bottom_Window_Of_Type(type);
    if (front && bottom && front != bottom)
        SendBehind_if_necessary(front, bottom);
    return 0;
}

void Bring_ALL_Windows_To_Front()
{
    std::vector<WindowRef> ours;
    for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w)) {
        if (Our_Window(w))
            ours.push_back(w);
    }
    if (ours.empty())
        return;
    SelectWindow(ours.front());
    for (std::size_t i = 1; i < ours.size(); ++i)
        SendBehind_if_necessary(ours[i], ours[i - 1]);
}
