// Walks of the window list, front to back (hidden windows included): which of two windows is in
// front, counts and the n-th window of a type, windows by title and under a point, and the bulk
// operations that close, raise or reorder every window of a kind. Types are full types
// (windowType_F) unless a walk says base type. Positions count from 1. Points are global (origin at
// the top left of the main screen, y downwards); a point test takes the top and left edges in and
// leaves the bottom and right edges out. Main thread only.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// The first window of the list that the filter keeps, from the window after `after` on (from the
// front for null); null when none.
template <typename Keep>
WindowRef firstOfWindowList(Keep keep, WindowRef after = nullptr)
{
    for (WindowRef window = after ? GetNextWindow(after) : GetWindowList(); window; window = GetNextWindow(window)) {
        if (keep(window))
            return window;
    }
    return nullptr;
}

// Order and position.
// The one of two windows that lies further in front; a window that is not in the list counts as
// null; null when both are null or both are the same window.
WindowRef Which_window_is_Foremost(WindowRef a, WindowRef b);
// The last window of the list, or null.
WindowRef Bottom_Window();
// The position of the window among the windows of its own type; 0 without a type or when absent.
SInt32 Get_Nth_layer_position_of_window_for_Type(WindowRef window);
// Orders the window directly behind the other (behind every window for null): 1; 0 and nothing
// done when it already lies directly behind it.
SInt32 SendBehind_if_necessary(WindowRef window, WindowRef behind);

// Counts and windows by type.
// The number of the program's own windows.
SInt32 Count_Windows();
SInt32 Count_Windows_of_Type(SInt32 type);
// The n-th window of the type (n of 1 or less: the first); null when there are fewer.
WindowRef Get_Nth_Window_of_Type(SInt32 n, SInt32 type);
// The number of movie display windows (base type); window receives the backmost of them. 0 and
// null when no document window is in front.
SInt32 Count_of_Movie_DISPLAY_Windows(WindowRef& window);
// window receives the first movie display window (base type) titled exactly so; it is left alone
// when none matches or no program window is in front.
void Get_Top_Movie_Display_Window_with_name(CFStringRef title, WindowRef& window);

// Titles.
// The first window titled so, ignoring case; null when none.
WindowRef Get_WindowPtr_with_Title(CFStringRef title);
// Both outputs cleared; the first other window of the same type with exactly the same title, with
// its content rectangle in global coordinates: 0 (also when there is none); -1 when the window has
// no type or is not in the list.
SInt32 Get_Rect_of_first_window_of_the_same_TYPE_and_with_the_SAME_NAME(WindowRef window, Rect& rect, WindowRef& other);

// Windows under a point: shown program windows, front first (null when no program window is in
// front).
// The first program window whose content holds the point.
WindowRef Get_Window_Pointer_Is_Over(Point global);
// The first program window that is not an overlay whose whole frame (title bar included) holds
// the point.
WindowRef Get_Window_Pointer_is_Over_EXCLUDING_Overlay_Windows(Point global);
// The same for the mouse position, tested against the content only.
WindowRef Get_Window_Pointer_is_Over_EXCLUDING_Overlay_Windows();
// The front visible window of the application under the mouse, whatever its kind; null when none.
NSWindow* KQWindowGetWindowPointerIsOver();

// Bulk operations. Each close goes through WINDOW__Close_Dispose_Window, whose closer may keep a
// window (the user cancelled a save question): the walk then stops instead of trying again.
// Closes every window of the type.
void Close_dispose_ALL_Windows_of_Type(SInt32 type);
// Closes every floating dialog of the variation. 0.
SInt32 Close_dispose_ALL_Windows_of_Front_Floating_Dialog_of_Variation(SInt32 variation);
// Closes every window with the non-empty title (case and diacritics ignored) except the one given.
void Close_dispose_ALL_Windows_with_Name_except(CFStringRef title, WindowRef keep);
// Closes every other window of the window's type with exactly its title: 0; -1 when the window has
// no type or is not in the list.
SInt32 Delete_other_windows_of_the_same_TYPE_and_with_the_SAME_NAME(WindowRef window);
// Orders the front window of the type behind the backmost one of the type. 0.
SInt32 Cycle_Layer_of_Window_Type(SInt32 type);
// Brings every program window forward, keeping their order.
void Bring_ALL_Windows_To_Front();
