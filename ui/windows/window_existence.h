// Testing window references before use, disposing of windows through a copy of their reference,
// and bringing a window forward for the user. A reference that no longer names a live window is
// answered for without being touched. Main thread only. Window_Exists and DisposeWindow_Safely
// are in core/window_services.h.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// While non-zero, SelectWindow_manual selects no window.
extern SInt32 g_dont_select_window;

// 1 for a live window, else 0 (also for null); Not is the negation.
Boolean Exists(WindowRef window);
Boolean Not(WindowRef window);
// Whether the Cocoa window is live when one is given (the reference is then not looked at),
// otherwise whether the reference is; 0 when both are null.
Boolean WINDOW__Window_Exists(NSWindow* nswindow, WindowRef window);
// DisposeWindow_Safely on a copy: the caller's variable keeps its value.
SInt32 DisposeWindow_(WindowRef window);
// Posted (object: the window reference) when SelectWindow_manual has brought a window to the
// front, as a click between windows would.
extern const CFStringRef KQWindowSelectedManuallyNotification;
// Brings the window to the front as the user's window (through its Cocoa host when it has one),
// unless g_dont_select_window is set before or becomes set during it. 0.
SInt32 SelectWindow_manual(WindowRef window);
// The layer keeps no collapsed (miniaturised) windows, so there is never one to expand: 0.
SInt32 UnCollapseWindow_if_necessary(WindowRef window);
SInt32 WINDOW__Uncollapse_Window_if_necessary(NSWindow* nswindow, WindowRef window);
// Selects the window unless it already is the front window of its type: 0; -1 for null.
SInt32 Move_This_Window_To_front_if_not_the_foremost_of_this_window_Type(WindowRef window);
// The Carbon window class of a live window made as a Carbon window; 0 otherwise.
WindowClass Get_Window_Class(WindowRef window);
// No window is treated as obscured or as needing an update: 0.
SInt32 Is_Window_Completely_Obscured__UNUSED(WindowRef window);
SInt32 Does_this_Window_need_updating(WindowRef window);
