// The screen that suits a window best, and keeping a window on it. Frames are Cocoa frames (origin
// at the bottom left of screen 0, y upwards); screens come from the screen service and their usable
// area is their visible frame. Main thread.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/toolbox/windows/window.h"

class NSWindow;

// The number (from 0) of the screen whose usable area holds the centre of the window's frame, else
// of the one it overlaps most (the first of equals); -1 for a null window or without screens.
SInt32 SCREEN___Get_Best_Screen_to_fit_NSWindow_on__1109(NSWindow* window);
// The screen (number from 0) for full-screen output by the General preference
// "full_screen_output_index": below 1 the best screen of the key window, else that screen counted
// from 1, limited to the screens present; -1 without screens.
SInt32 q_full_screen();
// The usable area of screen n; all zero when n is no screen number.
NSRect q_SCREEN__Get_Available_Screen_NSRect(SInt32 n);
// Moves the window (the Cocoa window, else the host of the reference) inside the usable area of its
// best screen: right and top edges first, then left and bottom, so that a window larger than the
// area keeps its top left on it. *frame, when given, receives the final frame. 1 when it moved;
// 0 otherwise (also without a window or screens).
SInt32 WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(NSWindow* window, WindowRef windowRef, NSRect* frame);
SInt32 WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(NSWindow* window, WindowRef windowRef);
// Whether the frame is wider or taller than the usable area of its best screen; false without a
// window or screens.
bool KQIsWindowTooBigForScreenItIsOn(NSWindow* window);

// Turns off every display but the first, one by one, and then tells the user with the translated
// "Disabled monitors can be restored with a restart." over a small window of the main screen; no
// message when nothing was turned off (one display, or the displays cannot be reached). 0.
SInt32 Disable_All_Displays_expcept_First_Display();
