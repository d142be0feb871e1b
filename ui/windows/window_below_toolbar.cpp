#include "ui/windows/window_below_toolbar.h"

#include "core/window_services.h"
#include "core/window_types.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/base.h"
#include "ui/windows/best_screen.h"
#include "ui/controls/floating_toolbar.h"
#include "ui/port_accessors.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_placement.h"
#include "ui/windows/window_registry.h"

namespace {

constexpr CGFloat kDummyWindowSize = 2;
constexpr double kDelayedMoves[] = {0.1, 1.0};

// The toolbar's Cocoa frame; all zero when it has no Cocoa window.
NSRect toolbarFrame()
{
    NSWindow* toolbar = NSWindow___from_COCOA_created_WindowRef(g_TOOLBAR_windPtr);
    return toolbar ? toolbar->frame() : NSMakeRect(0, 0, 0, 0);
}

// The frame moved down so that its top touches the toolbar's bottom, when the two cross with a
// positive width and height.
bool lowered(NSRect& frame)
{
    const NSRect toolbar = toolbarFrame();
    if (!Do_Rects_Overlap(frame, toolbar))
        return false;
    frame.origin.y = toolbar.origin.y - frame.size.height;
    return true;
}

// Windows that the Cocoa form leaves where they are.
bool staysPut(NSWindow* window, SInt32 type)
{
    if (type == 0)
        return true;
    if (type == SOURCE_MOVIE_WINDOW)
        return PREFERENCE__Group_timeline_and_movie_windows();
    if (type == MOVIE_DISPLAY_WINDOW)
        return WINDOW__Kind(MOVIE_DISPLAY_WINDOW).inFullScreen(window->windowRef_());
    return false;
}

}  // namespace

bool PREFERENCE__Group_timeline_and_movie_windows()
{
    return Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Timeline"), CFSTR("Group_timeline_and_movie_windows_v2"));
}

SInt32 Move_Window_below_TOOLBAR_If_Necessary(WindowRef window)
{
    if (!window || !g_TOOLBAR_windPtr || (window == g_TOOLBAR_windPtr && !g_TOOLBAR_is_floating))
        return 0;
    if (windowType_F(window) == 0)
        return 0;
    if (NSWindow* host = NSWindow___from_COCOA_created_WindowRef(window)) {
        WINDOW__Move_Window_below_TOOLBAR_If_Necessary__v2(host, window);
        return 0;
    }
    if (!g_TOOLBAR_is_floating && !WINDOW__Do_Windows_Overlap_V2(g_TOOLBAR_windPtr, window))
        return 0;
    const SInt16 limit = g_TOOLBAR_is_floating ? Get_Available_Window_Position_Rect_Main_Screen().top
                                               : WINDOW__Get_outside_Window_Rect(g_TOOLBAR_windPtr).bottom;
    const Rect outer = WINDOW__Get_outside_Window_Rect(window);
    if (outer.top >= limit)
        return 0;
    Rect content{};
    std::ignore = GetWindowBounds(window, kWindowContentRgn, &content);
    MoveWindow(window, content.left, static_cast<SInt16>(limit + content.top - outer.top), false);
    return 0;
}

SInt32 WINDOW__Move_Window_below_TOOLBAR_If_Necessary__v2(NSWindow* window, WindowRef windowRef)
{
    if (!window)
        window = NSWindow___from_COCOA_created_WindowRef(windowRef);
    if (!window || !g_TOOLBAR_windPtr || KQIgnoreSmnallDummyWindow(window) || !NSWindow::isLive(window))
        return 0;
    if (staysPut(window, windowType_FB(window)))
        return 0;
    NSRect frame = window->frame();
    if (!lowered(frame))
        return 0;
    window->setFrame_display(frame, false);
    return 1;
}

SInt32 WINDOW__Move_Window_below_TOOLBAR_If_Necessary(NSWindow* window)
{
    return WINDOW__Move_Window_below_TOOLBAR_If_Necessary__v2(window, nullptr);
}

SInt32 GUI__move_window_to_allow_for_toolbar(WindowRef window)
{
    if (!window || !g_TOOLBAR_windPtr || g_TOOLBAR_is_floating)
        return 0;
    return WINDOW__Move_Window_below_TOOLBAR_If_Necessary__v2(NSWindow___from_ANY_WindowRef(window), window);
}

NSRect WINDOW__Move_Window_below_TOOLBAR_get_NEW_FRAME_if_overlapping__1107(NSRect frame, bool& moved)
{
    moved = lowered(frame);
    return frame;
}

void Move_ALL_Windows_below_toolbar_If_Necessary()
{
    for (NSWindow* window : NSWindow::windows()) {
        const SInt32 type = windowType_FB(window);
        if (type != 0 && type != TOOLBAR_WINDOW)
            WINDOW__Move_Window_below_TOOLBAR_If_Necessary(window);
    }
}

bool KQIgnoreSmnallDummyWindow(NSWindow* window)
{
    if (!window || windowType_FB(window) != 0)
        return false;
    const NSRect frame = window->frame();
    return frame.size.width < kDummyWindowSize && frame.size.height < kDummyWindowSize;
}

void KQMoveWindowBelowMenuAndAboveBottomOfScreenWithDelay(NSWindow* window, WindowRef windowRef)
{
    if (!window)
        window = NSWindow___from_COCOA_created_WindowRef(windowRef);
    if (!window)
        return;
    for (const double delay : kDelayedMoves) {
        NSTimer::scheduledTimerWithTimeInterval(delay, false, [held = CFRef<NSWindow*>::retain(window)](NSTimer*) {
            if (NSWindow::isLive(held.get()))
                KQMoveWindowBelowScreenTopAndScreenBottom(held.get());
        });
    }
}
