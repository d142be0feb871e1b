// The front-window queries over the layer's window lists and the registry.
#include "ui/windows/front_windows.h"

#include "core/text/cf_strings.h"
#include "core/error_log.h"
#include "core/window_calls.h"
#include "core/window_services.h"
#include "ui/command_targets.h"
#include "ui/windows/window_order.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

template <typename Keep>
NSWindow* firstOf(const std::vector<NSWindow*>& windows, Keep keep)
{
    const auto found = std::find_if(windows.begin(), windows.end(), keep);
    return found == windows.end() ? nullptr : *found;
}

auto ofType(SInt32 type)
{
    return [type](WindowRef window) { return windowType_F(window) == type; };
}

WindowRef refOf(NSWindow* window)
{
    return window ? window->windowRef_() : nullptr;
}

}  // namespace

NSWindow* Front_NSWindow_Of_Type(SInt32 type)
{
    if (NSWindow* shown = firstOf(NSWindow::orderedWindows(), [type](NSWindow* w) { return windowType_FB(w) == type; }))
        return shown;
    return firstOf(NSWindow::windows(), [type](NSWindow* w) { return windowType_F(w) == type; });
}

WindowRef Front_Window_Of_Type(SInt32 type)
{
    if (NSWindow* window = Front_NSWindow_Of_Type(type))
        return window->windowRef_();
    return firstOfWindowList(ofType(type));
}

SInt32 Window_of_type_Exists(SInt32 type)
{
    return Front_Window_Of_Type(type) ? 1 : 0;
}

SInt32 WINDOW__front_window_of_Type(SInt32 type, NSWindow*& nswindow, WindowRef& window)
{
    nswindow = Front_NSWindow_Of_Type(type);
    window = refOf(nswindow);
    return 0;
}

NSWindow* Front_Visible_NSWindow_Of_Type(SInt32 type)
{
    return firstOf(NSWindow::orderedWindows(), [type](NSWindow* w) { return windowType_FB(w) == type; });
}

WindowRef Front_Visible_Window_Of_Type(SInt32 type)
{
    return firstOfWindowList([type](WindowRef w) { return IsWindowVisible(w) && windowType_F(w) == type; });
}

NSWindow* FrontVisibleNonFloatingWindowOfAnyType()
{
    return firstOf(NSWindow::orderedWindows(),
                   [](NSWindow* w) { return WINDOW__is_Visible_non_floating(w) && windowType_FB(w) != 0; });
}

WindowRef Bottom_Window_Of_Type(SInt32 type)
{
    WindowRef bottom = nullptr;
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        if (windowType_F(window) == type)
            bottom = window;
    }
    return bottom;
}

WindowRef WINDOW_LIST__Get_First_WindowRef_not_in_array__806(CFArrayRef references, SInt32 type)
{
    std::set<std::uintptr_t> listed;
    const CFIndex count = references ? CFArrayGetCount(references) : 0;
    for (CFIndex i = 0; i < count; ++i) {
        const auto text = static_cast<CFStringRef>(CFArrayGetValueAtIndex(references, i));
        if (text && CFGetTypeID(text) == CFStringGetTypeID())
            listed.insert(static_cast<std::uintptr_t>(std::strtoull(CFStringToUTF8(text).c_str(), nullptr, 0)));
    }
    return firstOfWindowList([type, &listed](WindowRef w) {
        return windowType_F(w) == type && !listed.contains(reinterpret_cast<std::uintptr_t>(w));
    });
}

WindowRef Get_Next_Window_Of_Type(WindowRef window, SInt32 type)
{
    return window ? firstOfWindowList(ofType(type), window) : nullptr;
}

WindowRef Front_Window_Of_Type_with_Name(SInt32 type, ConstStr255Param name)
{
    if (!name || name[0] == 0)
        return nullptr;
    return firstOfWindowList([type, name](WindowRef w) {
        if (windowType_F(w) != type)
            return false;
        Str255 title{};
        WINDOW__Copy_Window_Title(NSWindow___from_COCOA_created_WindowRef(w), w, title);
        return title[0] == name[0] && std::memcmp(title + 1, name + 1, name[0]) == 0;
    });
}

WindowRef Front_Window_Of_Type_with_Name(SInt32 type, CFStringRef name)
{
    if (!name || CFStringGetLength(name) == 0)
        return nullptr;
    return firstOfWindowList([type, name](WindowRef w) {
        if (windowType_F(w) != type)
            return false;
        CFStringRef title = nullptr;
        std::ignore = CopyWindowTitleAsCFString_(w, &title);
        const auto owned = CFRef<CFStringRef>::adopt(title);
        return CFString__Equal(owned.get(), name, 0) != 0;
    });
}

WindowRef Front_Window_Of_Type(SInt32& typeA, SInt32& typeB)
{
    if (typeA == 0 || typeB == 0)
        Bug(CFSTR("Front_Window_Of_Type: a window type of 0"));
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        const SInt32 type = windowType_F(window);
        if (type == typeB) {
            typeA = 0;
            return window;
        }
        if (type == typeA) {
            typeB = 0;
            return window;
        }
    }
    typeA = typeB = 0;
    return nullptr;
}

WindowRef Front_Window_Of_Type_Visible(SInt32 typeA, SInt32 typeB, SInt32& matched)
{
    matched = 0;
    const WindowRef window = firstOfWindowList([&](WindowRef w) {
        if (!IsWindowVisible(w))
            return false;
        const SInt32 type = windowType_F(w);
        return type == typeA || type == typeB;
    });
    if (window)
        matched = windowType_F(window) == typeA ? typeA : typeB;
    return window;
}

WindowRef Front_Window_Of_Type(SInt32 typeA, SInt32 typeB, SInt32& which)
{
    which = 0;
    const WindowRef window = firstOfWindowList([&](WindowRef w) {
        const SInt32 type = windowType_F(w);
        return type == typeA || type == typeB;
    });
    if (window)
        which = windowType_F(window) == typeA ? 1 : 2;
    return window;
}

SInt32 Window_Layer(WindowRef window)
{
    if (!window)
        return 0;
    SInt32 layer = 1;
    for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w), ++layer) {
        if (w == window)
            return layer;
    }
    return 0;
}

SInt32 Get_Window_in_Front_of_this(WindowRef window, WindowRef& inFront)
{
    inFront = nullptr;
    if (!window)
        return 0;
    WindowRef previous = nullptr;
    for (WindowRef w = GetWindowList(); w; previous = w, w = GetNextWindow(w)) {
        if (w == window) {
            inFront = previous;
            return 0;
        }
    }
    inFront = previous;
    return 0;
}

void WINDOW__Get_window_outside_frame_Global_Rect(WindowRef window, Rect& bounds)
{
    bounds = {0, 0, 0, 0};
    if (GetWindowBounds(window, kWindowStructureRgn, &bounds) != noErr)
        bounds = {0, 0, 0, 0};
}

SInt32 WINDOW__Get_Title_Bar_Height(WindowRef window)
{
    Rect bar{0, 0, 0, 0};
    if (GetWindowBounds(window, kWindowTitleBarRgn, &bar) != noErr)
        return 0;
    return bar.bottom - bar.top;
}

SInt32 WINDOW__Get_Title_Bar_Height_v2_909(WindowRef window)
{
    return WINDOW__Get_Title_Bar_Height(window);
}

void Add_Rect_to_region(RgnHandle& region, const Rect& r)
{
    if (!region) {
        Bug(CFSTR("Add_Rect_to_region: no region"));
        return;
    }
    RgnHandle added = NewRgn();
    RectRgn(added, &r);
    UnionRgn(region, added, region);
    DisposeRgn(added);
}

void Subtract_Rect_from_region(RgnHandle& region, const Rect& r)
{
    if (!region) {
        Bug(CFSTR("Subtract_Rect_from_region: no region"));
        return;
    }
    RgnHandle removed = NewRgn();
    RectRgn(removed, &r);
    DiffRgn(region, removed, region);
    DisposeRgn(removed);
}

void Subtract_Rect_from_Current_Clip_region(const Rect& r)
{
    RgnHandle clip = NewRgn();
    GetClip(clip);
    Subtract_Rect_from_region(clip, r);
    SetClip(clip);
    DisposeRgn(clip);
}

SInt32 KQGetWindowOrder(NSWindow* window)
{
    if (!window)
        return 0;
    const std::vector<NSWindow*> ordered = NSWindow::orderedWindows();
    const auto found = std::find(ordered.begin(), ordered.end(), window);
    return found == ordered.end() ? 0 : static_cast<SInt32>(found - ordered.begin()) + 1;
}

SInt32 NS_Count_Windows()
{
    return static_cast<SInt32>(NSWindow::windows().size());
}
