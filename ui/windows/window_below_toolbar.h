// Keeping windows below the floating toolbar (ui/controls/floating_toolbar.h): a window created, dragged or
// clicked is moved down so that its top lies at the toolbar's bottom edge, or below the menu bar
// while the toolbar floats. The plain Carbon form works in global coordinates, the Cocoa form in
// Cocoa frames (y upwards). With no toolbar window every form leaves the windows where they are.
// Main thread only.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

class NSWindow;

// The "Timeline" preference "Group_timeline_and_movie_windows_v2": while it is on, source movie
// windows move with their timeline.
bool PREFERENCE__Group_timeline_and_movie_windows();

// The plain Carbon form: a registered window whose outer top lies above the limit (the menu bar's
// bottom while the toolbar floats, else the toolbar's outer bottom, and only when it floats or
// overlaps the toolbar) moves down so that its outer top is on the limit. A window hosted by a
// Cocoa window goes to the Cocoa form. Always 0.
SInt32 Move_Window_below_TOOLBAR_If_Necessary(WindowRef window);
// The Cocoa form, with the Cocoa window or else the host of the reference: a registered window of
// the application whose frame crosses the toolbar's frame with a positive width and height moves
// down until its top touches the toolbar's bottom. Source movie windows while windows are grouped,
// movie display windows in full screen and small dummy windows stay. 1 when it moved, else 0.
SInt32 WINDOW__Move_Window_below_TOOLBAR_If_Necessary__v2(NSWindow* window, WindowRef windowRef);
SInt32 WINDOW__Move_Window_below_TOOLBAR_If_Necessary(NSWindow* window);
// The allowance the older Carbon windows ask for after a drag or resize: only while the toolbar is
// docked (it has a window and does not float), the Cocoa form. 1 when it moved the window, else 0.
SInt32 GUI__move_window_to_allow_for_toolbar(WindowRef window);
// The frame the Cocoa form would give; moved tells whether it differs. Nothing is moved.
NSRect WINDOW__Move_Window_below_TOOLBAR_get_NEW_FRAME_if_overlapping__1107(NSRect frame, bool& moved);
// The Cocoa form for every window of the application registered with a type other than the
// toolbar's.
void Move_ALL_Windows_below_toolbar_If_Necessary();
// True for a window without a registered type whose frame is under 2 points wide and high.
bool KQIgnoreSmnallDummyWindow(NSWindow* window);
// 0.1 s and 1 s later, when the window (the Cocoa window, else the host of the reference) is still
// open, keeps it below the top and above the bottom of the screen that suits it best. Returns at once.
void KQMoveWindowBelowMenuAndAboveBottomOfScreenWithDelay(NSWindow* window, WindowRef windowRef);
