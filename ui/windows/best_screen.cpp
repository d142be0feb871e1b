#include "ui/windows/best_screen.h"

#include "core/drawing_host.h"
#include "core/pen_utilities.h"
#include "core/rectangles.h"
#include "core/window_calls.h"
#include "core/window_services.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/window.h"
#include "platform/display/display_modes.h"
#include "ui/controls/floating_toolbar.h"
#include "ui/port_accessors.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/screen_rects.h"
#include "ui/translation.h"
#include "ui/windows/window_bases.h"
#include "ui/windows/window_below_toolbar.h"
#include "ui/windows/window_placement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

struct Simple_FullScreen_State {
    bool cursorHidden = false;
};

namespace {

constexpr SInt32 kMostActiveDisplays = 32;
constexpr CGFloat kKeptAboveBottom = 20;
constexpr int kMostCarbonPasses = 4;
constexpr SInt16 kParkedTop = 100;
constexpr SInt16 kFullScreenWindowDefinition = 4;
constexpr RGBColor kBlackRGB{0, 0, 0};

std::vector<platform::ScreenFrames> screenList()
{
    return platform::screens().screens();
}

bool isScreenNumber(SInt32 n, const std::vector<platform::ScreenFrames>& screens)
{
    return n >= 0 && static_cast<std::size_t>(n) < screens.size();
}

CGFloat topEdge(NSRect r)
{
    return r.origin.y + r.size.height;
}

CGFloat rightEdge(NSRect r)
{
    return r.origin.x + r.size.width;
}

NSPoint centreOf(NSRect r)
{
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

// The toolbar's frame while its window is shown; none otherwise.
bool shownToolbarFrame(NSRect& frame)
{
    if (!g_TOOLBAR_windPtr || !Window_Exists(g_TOOLBAR_windPtr) || !IsWindowVisible_(g_TOOLBAR_windPtr))
        return false;
    frame = TOOLBAR_MAIN__Get_toolbar_NSrect__1105();
    return frame.size.width > 0 && frame.size.height > 0;
}

Rect structureRectOf(WindowRef window)
{
    Rect bounds{};
    std::ignore = GetWindowBounds(window, kWindowStructureRgn, &bounds);
    return bounds;
}

bool isParked(SInt16 coordinate)
{
    return coordinate >= kParkedWindowLimit || coordinate <= -kParkedWindowLimit;
}

// Brings a parked left or top of the window back (left 0, top 100).
void unparkWindow(WindowRef window)
{
    const Rect port = Port_Rect_Global(window);
    const SInt16 left = isParked(port.left) ? 0 : port.left;
    const SInt16 unparkedTop = isParked(port.top) ? kParkedTop : port.top;
    if (left != port.left || unparkedTop != port.top)
        WINDOW__MoveWindow(NSWindow___from_COCOA_created_WindowRef(window), window, left, unparkedTop, false);
}

// One pass of the Carbon rule: true when the window was moved.
bool fitCarbonWindowOnce(WindowRef window, NSRect available)
{
    const Rect outer = structureRectOf(window);
    const Rect port = Port_Rect_Global(window);
    NSRect frame{};
    q_NSWINDOW__Transform_Global_QD_Rect_to_NSRect(outer, frame);
    const NSRect before = frame;
    if (rightEdge(frame) > rightEdge(available))
        frame.origin.x -= rightEdge(frame) - rightEdge(available);
    if (frame.origin.x < available.origin.x)
        frame.origin.x = available.origin.x;
    if (frame.origin.y < available.origin.y)
        frame.origin.y = available.origin.y;
    if (topEdge(frame) > topEdge(available))
        frame.origin.y -= topEdge(frame) - topEdge(available);
    if (frame == before)
        return false;
    Rect moved{};
    q_NSWINDOW__Transform_NSRect_to_Global_QD_Rect(frame, moved);
    const auto portTop = static_cast<SInt16>(port.top + (moved.top - outer.top));
    WINDOW__MoveWindow(NSWindow___from_COCOA_created_WindowRef(window), window, moved.left, portTop, false);
    return true;
}

// Moves the frame inside the visible frame v (the top edge only when asked) and below the toolbar.
bool fitFrameInside(NSRect& f, NSRect v, bool withTop)
{
    const NSRect before = f;
    if (f.origin.y < v.origin.y)
        f.origin.y = v.origin.y;
    if (rightEdge(f) > rightEdge(v))
        f.origin.x -= rightEdge(f) - rightEdge(v);
    if (f.origin.x < v.origin.x)
        f.origin.x = v.origin.x;
    if (withTop && topEdge(f) > topEdge(v))
        f.origin.y -= topEdge(f) - topEdge(v);
    bool belowToolbar = false;
    f = WINDOW__Move_Window_below_TOOLBAR_get_NEW_FRAME_if_overlapping__1107(f, belowToolbar);
    return belowToolbar || !(f == before);
}

SInt32 moveWindowInside(NSWindow* window, NSRect visible, bool withTop, NSRect* frame)
{
    NSRect f = window->frame();
    const bool moved = fitFrameInside(f, visible, withTop);
    if (moved)
        window->setFrame_display(f, false);
    if (frame)
        *frame = f;
    return moved ? 1 : 0;
}

OSStatus beginSimpleFullScreen(Simple_FullScreen_State*& state)
{
    state = new Simple_FullScreen_State;
    NSCursor__HideCocoaCursor();
    state->cursorHidden = true;
    return noErr;
}

// Begins the full-screen mode, has the window made and leaves the foreground colour black.
template <typename Make>
OSStatus openSimpleFullScreen(Simple_FullScreen_State*& state, WindowRef& window, Make make)
{
    state = nullptr;
    window = nullptr;
    if (const OSStatus status = beginSimpleFullScreen(state); status != noErr)
        return status;
    make(window);
    RGBForeColor(&kBlackRGB);
    return noErr;
}

// The window's port is its content: it is erased in the background colour as the content colour
// would show it.
void showSimpleFullScreenWindow(WindowRef window, const RGBColor& background)
{
    SetPortWindowPort(window);
    RGBBackColor(&background);
    std::ignore = SetWindowContentColor_(window, background);
    const Rect port = Port_Rect(window);
    EraseRect(&port);
    ShowWindow_(window);
    SelectWindow_(window);
}

}  // namespace

NSRect q_SCREEN__Get_Available_Screen_NSRect(SInt32 n)
{
    const auto screens = screenList();
    if (!isScreenNumber(n, screens))
        return NSRect{};
    NSRect available = screens[static_cast<std::size_t>(n)].visibleFrame;
    NSRect toolbar{};
    if (n == 0 && shownToolbarFrame(toolbar) && toolbar.origin.y < topEdge(available))
        available.size.height = std::max<CGFloat>(0, toolbar.origin.y - available.origin.y);
    return available;
}

NSRect KQGetAvailableScreenRectForScreenConsideringGZToolbar(SInt32 n)
{
    const auto screens = screenList();
    if (!isScreenNumber(n, screens))
        return NSRect{};
    NSRect available = screens[static_cast<std::size_t>(n)].visibleFrame;
    if (n == 0)
        available.size.height -= TOOLBAR_MAIN__Get_toolbar_NSrect__1105().size.height;
    return available;
}

SInt32 q_SCREEN__Get_Best_Screen_to_fit_Window_on(NSRect rect)
{
    const SInt32 count = static_cast<SInt32>(screenList().size());
    const NSPoint c = centreOf(rect);
    SInt32 best = -1;
    double nearest = std::numeric_limits<double>::infinity();
    for (SInt32 n = 0; n < count; ++n) {
        const NSRect area = q_SCREEN__Get_Available_Screen_NSRect(n);
        const NSPoint middle = centreOf(area);
        const double width = area.size.width > 0 ? area.size.width : 1;
        const double distance = std::hypot(c.x - middle.x, c.y - middle.y) / width;
        if (best < 0 || distance < nearest) {
            best = n;
            nearest = distance;
        }
    }
    return best;
}

SInt32 q_SCREEN__Get_Best_Screen_to_fit_Window_on(WindowRef window)
{
    if (!Window_Exists(window))
        return -1;
    NSRect frame{};
    q_NSWINDOW__Transform_Global_QD_Rect_to_NSRect(Port_Rect_Global(window), frame);
    return q_SCREEN__Get_Best_Screen_to_fit_Window_on(frame);
}

SInt32 SCREEN___Get_Best_Screen_to_fit_NSWindow_on__1109(NSWindow* window)
{
    return window ? q_SCREEN__Get_Best_Screen_to_fit_Window_on(window->frame()) : -1;
}

SInt32 q_SCREEN__Get_Smallest_screen_width()
{
    const SInt32 count = static_cast<SInt32>(screenList().size());
    if (count == 0)
        return 0;
    CGFloat smallest = std::numeric_limits<CGFloat>::max();
    for (SInt32 n = 0; n < count; ++n)
        smallest = std::min(smallest, q_SCREEN__Get_Available_Screen_NSRect(n).size.width);
    return static_cast<SInt32>(std::trunc(smallest));
}

SInt32 SCREEN__Get_Main_Screen_Rect(CGRect& rect)
{
    rect = CGRect{};
    const auto screens = screenList();
    if (!screens.empty())
        rect = CGRectMake(0, 0, screens.front().frame.size.width, screens.front().frame.size.height);
    return 0;
}

SInt32 SCREEN__Get_Nth_Screen_CGRect(SInt32 n, CGRect& rect)
{
    rect = CGRect{};
    if (n < 1)
        return -1;
    const auto screens = screenList();
    const auto active = std::min<std::size_t>(screens.size(), kMostActiveDisplays);
    if (static_cast<std::size_t>(n) > active)
        return -2;
    const NSRect frame = screens[static_cast<std::size_t>(n - 1)].frame;
    rect = CGRectMake(frame.origin.x, platform::mainScreenHeight() - topEdge(frame), frame.size.width, frame.size.height);
    return 0;
}

Rect Get_OutSide_Rect_for_All_Screens()
{
    Rect all{0, 0, 0, 0};
    for (const platform::ScreenFrames& screen : screenList()) {
        Rect global{};
        q_NSWINDOW__Transform_NSRect_to_Global_QD_Rect(screen.frame, global);
        all = Get_Bounding_Rect(all, global);
    }
    return all;
}

void Limit_Rect_To_Main_ScreenBits_Rect(Rect& rect)
{
    constexpr SInt16 kInset = 5;
    const Rect area = Get_Available_Window_Position_Rect_2_screens();
    rect.left = std::max<SInt16>(rect.left, static_cast<SInt16>(area.left + kInset));
    rect.top = std::max<SInt16>(rect.top, static_cast<SInt16>(area.top + kInset));
    rect.right = std::min<SInt16>(rect.right, static_cast<SInt16>(area.right - kInset));
    rect.bottom = std::min<SInt16>(rect.bottom, static_cast<SInt16>(area.bottom - kInset));
}

void Centre_Rect_within_Screenbit_bounds(Rect& rect)
{
    Centre_Rect_within_Rect(Get_Available_Window_Position_Rect_Main_Screen(), rect);
}

SInt32 q_full_screen()
{
    const auto count = static_cast<long>(screenList().size());
    if (count == 0)
        return -1;
    const long index = Quillmatch_Preferences::integer_forPane_withKey(CFSTR("General"), CFSTR("full_screen_output_index"));
    if (index < 1)
        return std::max<SInt32>(SCREEN___Get_Best_Screen_to_fit_NSWindow_on__1109(NSWindow::keyWindow()), 0);
    return static_cast<SInt32>(std::min(index, count) - 1);
}

SInt32 WINDOW__Move_Window_onto_SCREEN_if_necessary(NSWindow* window, SInt32 n, NSRect* frame)
{
    const auto screens = screenList();
    if (!window || !isScreenNumber(n, screens))
        return 0;
    return moveWindowInside(window, screens[static_cast<std::size_t>(n)].visibleFrame, true, frame);
}

SInt32 WINDOW__Move_Window_onto_SCREEN_if_necessary(NSWindow* window, SInt32 n)
{
    return WINDOW__Move_Window_onto_SCREEN_if_necessary(window, n, nullptr);
}

SInt32 WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(NSWindow* window, WindowRef windowRef, NSRect* frame)
{
    if (!window && windowRef) {
        window = NSWindow___from_COCOA_created_WindowRef(windowRef);
        if (!window) {
            q_WINDOW__Move_Window_onto_NSScreen__907(windowRef, q_SCREEN__Get_Best_Screen_to_fit_Window_on(windowRef));
            return 0;
        }
    }
    return WINDOW__Move_Window_onto_SCREEN_if_necessary(window, SCREEN___Get_Best_Screen_to_fit_NSWindow_on__1109(window), frame);
}

SInt32 WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(NSWindow* window, WindowRef windowRef)
{
    return WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(window, windowRef, nullptr);
}

SInt32 WINDOW__Move_Window_on_MAIN_SCREEN_if_necessary(NSWindow* window)
{
    const auto screens = screenList();
    if (window && !screens.empty())
        moveWindowInside(window, screens.front().visibleFrame, false, nullptr);
    return 0;
}

SInt32 KQMoveWindowBelowTopAndAboveBottomOfThisScreen(NSWindow* window, SInt32 n)
{
    const auto screens = screenList();
    if (!window || !isScreenNumber(n, screens))
        return 0;
    const NSRect v = screens[static_cast<std::size_t>(n)].visibleFrame;
    NSRect f = window->frame();
    bool moved = false;
    if (topEdge(f) < v.origin.y + kKeptAboveBottom) {
        f.origin.y = v.origin.y - f.size.height + kKeptAboveBottom;
        moved = true;
    }
    if (topEdge(f) > topEdge(v)) {
        f.origin.y -= topEdge(f) - topEdge(v);
        moved = true;
    }
    if (moved)
        window->setFrame_display(f, false);
    return moved ? 1 : 0;
}

SInt32 KQMoveWindowBelowScreenTopAndScreenBottom(NSWindow* window)
{
    return KQMoveWindowBelowTopAndAboveBottomOfThisScreen(window, SCREEN___Get_Best_Screen_to_fit_NSWindow_on__1109(window));
}

SInt32 q_WINDOW__Move_Window_onto_NSScreen__907(WindowRef window, SInt32 n)
{
    if (n < 0 || !Window_Exists(window))
        return 0;
    const NSRect available = q_SCREEN__Get_Available_Screen_NSRect(n);
    if (available.size.width < 1)
        return 0;
    unparkWindow(window);
    for (int pass = 0; pass < kMostCarbonPasses && fitCarbonWindowOnce(window, available); ++pass) {
    }
    return 0;
}

bool KQIsWindowTooBigForScreenItIsOn(NSWindow* window)
{
    const SInt32 screen = SCREEN___Get_Best_Screen_to_fit_NSWindow_on__1109(window);
    if (screen < 0)
        return false;
    const NSRect area = KQGetAvailableScreenRectForScreenConsideringGZToolbar(screen);
    return window->frame().size.width > area.size.width || window->frame().size.height > area.size.height;
}

SInt32 Is_Any_Part_of_the_Window_Intersecting_a_visible_device(WindowRef window)
{
    if (!Window_Exists(window))
        return 0;
    const Rect outer = structureRectOf(window);
    SInt32 number = 0;
    for (const platform::ScreenFrames& screen : screenList()) {
        ++number;
        Rect device{};
        q_NSWINDOW__Transform_NSRect_to_Global_QD_Rect(screen.frame, device);
        if (Do_Rects_Overlap(outer, device))
            return number;
    }
    return 0;
}

SInt32 Show_Window_using_OFFSET(WindowRef window)
{
    if (!Window_Exists(window))
        return 0;
    const SInt32 device = Is_Any_Part_of_the_Window_Intersecting_a_visible_device(window);
    if (device == 0) {
        const Rect port = Port_Rect_Global(window);
        MoveWindow_(window, static_cast<SInt16>(port.left - kParkedWindowOffset), static_cast<SInt16>(port.top - kParkedWindowOffset),
                    false);
    }
    return device;
}

OSStatus Initialise_Simple_FullScreen(Simple_FullScreen_State*& state, WindowRef& window, const RGBColor& colour)
{
    return openSimpleFullScreen(state, window, [&colour](WindowRef& made) {
        const Rect area = Get_Available_Window_Position_Rect_Main_Screen();
        made = NewCWindow_D(nullptr, &area, PSTR(""), false, kFullScreenWindowDefinition, nullptr, true, 0);
        if (made)
            showSimpleFullScreenWindow(made, colour);
    });
}

OSStatus Initialise_Simple_FullScreen_OVERLAY(Simple_FullScreen_State*& state, WindowRef& window, const RGBColor& colour)
{
    return openSimpleFullScreen(state, window, [&colour](WindowRef& made) {
        const Rect area = Get_Available_Window_Position_Rect_Main_Screen();
        if (WINDOW__Create_New_CARBON_Window(kToolbarWindowClass, 0, area, made) != noErr || !made)
            return;
        SetPortWindowPort(made);
        RGBForeColor(&colour);
        showSimpleFullScreenWindow(made, colour);
        const Rect port = Port_Rect(made);
        PaintRect(&port);
    });
}

SInt32 Dispose_Simple_FullScreen(Simple_FullScreen_State*& state, WindowRef& window)
{
    if (state && state->cursorHidden)
        NSCursor__ShowCocoaCursor();
    delete state;
    state = nullptr;
    DisposeWindow_Safely(window);
    window = nullptr;
    if (WindowRef front = FrontWindow_64_32())
        SetPortWindowPort(front);
    return 0;
}

SInt32 Disable_All_Displays_expcept_First_Display()
{
    platform::DisplayService& displays = platform::displays();
    std::vector<std::string> names;
    std::string error;
    SInt32 disabled = 0;
    while (displays.activeDisplays(names, error) && names.size() > 1 && displays.disableDisplay(1, error))
        ++disabled;
    if (disabled == 0)
        return 0;
    auto* dummy = new NSWindow(NSMakeRect(0, 0, 10, 10), NSWindowStyleMaskBorderless);
    dummy->setReleasedWhenClosed(true);
    dummy->orderFront();
    MSG_trans(PSTR("Disabled monitors can be restored with a restart."));
    dummy->close();
    return 0;
}
