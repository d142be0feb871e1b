// Keyboard focus between the two faces of the windows: keys of the older windows go to the Carbon
// user focus window, keys of the Cocoa windows to the key window. A plain Carbon window (one
// without a Cocoa host) gets both through the focus master; a hosted window gets its focus from
// its host when it is clicked or becomes main. When the two sides disagree, the key window wins.
// Main thread only.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// Makes a registered plain Carbon window the focus window on both sides: its Cocoa face becomes
// key (when it can) and is told that it became main, and it becomes the user focus window.
// Nothing while quitting, for unregistered windows, the toolbar (107), the capture information
// window (151), hosted windows and windows that no longer exist; without force nothing for the
// window that already has the user focus. 0.
SInt32 WINDOW_FOCUS__MASTER__set_KEYBOARD_FOCUS_WINDOW__and_clear_others__903(WindowRef window);
SInt32 WINDOW_FOCUS__MASTER__set_KEYBOARD_FOCUS_WINDOW__and_clear_others__903(WindowRef window, long force);

// The key window, with its Carbon reference in focusWindow; without a key window, focusWindow is
// the Carbon user focus window and the answer its Cocoa host (null for a plain Carbon window or
// no focus window).
NSWindow* WINDOW_FOCUS__GetUserFocusWindow(WindowRef& focusWindow);
// nswindow becomes the key window and focusWindow the user focus window, replaced by the key
// window's reference when there is a key window. 0.
SInt32 WINDOW_FOCUS__GetUserFocusWindow(NSWindow*& nswindow, WindowRef& focusWindow);

// Makes the window the Carbon user focus window (null clears it).
void SetUserFocusWindow_(WindowRef window);

// A click in (or the activation of) a Cocoa window: a hidden drawing or movie overlay window comes
// back to the front; for a registered window other than the types 150, 151 and 159, its reference
// becomes the user focus window, then the window becomes main and key where it can and is not yet.
// The layer draws the active window's highlight itself, so the flag that forces it is not used. 0.
SInt32 WINDOW_FOCUS__Handle_Click_in_Cocoa_Window(NSWindow* window, long flag);
// Every registered window redraws its views. 0.
SInt32 NSWINDOW__setViewsNeedDisplay__for_All_Windows();
