// Screens and keeping windows on them. Frames are Cocoa frames (origin at the bottom left of
// screen 0, y upwards); global rectangles are QuickDraw ones (top left of screen 0, y downwards).
// Screens come from the screen service, screen 0 first; a screen number counts from 0 unless said
// otherwise, and a number that names no screen is refused. The visible frame of a screen is its
// frame less the menu bar and panels. Main thread.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"

class NSWindow;

// The available rectangle of screen n: its visible frame, on screen 0 cut below a visible
// floating toolbar that reaches into it; all zero when n is no screen number.
NSRect q_SCREEN__Get_Available_Screen_NSRect(SInt32 n);
// The visible frame of screen n, on screen 0 less the height of the main toolbar's rectangle; all
// zero when n is no screen number.
NSRect KQGetAvailableScreenRectForScreenConsideringGZToolbar(SInt32 n);
// The screen whose available rectangle's centre is nearest to the rectangle's centre, the distance
// divided by that rectangle's width (the lower number on a tie); -1 without screens. The window
// forms take a Carbon window's global port rectangle or a Cocoa window's frame (-1 for null).
SInt32 q_SCREEN__Get_Best_Screen_to_fit_Window_on(NSRect rect);
SInt32 q_SCREEN__Get_Best_Screen_to_fit_Window_on(WindowRef window);
SInt32 SCREEN___Get_Best_Screen_to_fit_NSWindow_on__1109(NSWindow* window);
// The smallest available width of all screens, truncated; 0 without screens.
SInt32 q_SCREEN__Get_Smallest_screen_width();
// The bounds of the main display in display coordinates (top-left origin, y downwards). 0.
SInt32 SCREEN__Get_Main_Screen_Rect(CGRect& rect);
// The bounds of active display n, counted from 1 (at most 32), in display coordinates; rect is all
// zero first. 0; -1 for n < 1; -2 when fewer than n displays are active.
SInt32 SCREEN__Get_Nth_Screen_CGRect(SInt32 n, CGRect& rect);
// The union of the global rectangles of all screens, from an empty rectangle.
Rect Get_OutSide_Rect_for_All_Screens();
// Keeps each side of the rectangle inside the area available for windows on the screens, inset by
// 5 pixels, without moving it.
void Limit_Rect_To_Main_ScreenBits_Rect(Rect& rect);
// Centres the rectangle within the main screen's available window-position rectangle.
void Centre_Rect_within_Screenbit_bounds(Rect& rect);
// The screen (number from 0) for full-screen output by the General preference
// "full_screen_output_index": below 1 the best screen of the key window, else that screen counted
// from 1, limited to the screens present; -1 without screens.
SInt32 q_full_screen();

// Moves the Cocoa window inside the visible frame of screen n: bottom edge up, right edge in, left
// edge in (winning over the right), top edge down (winning over the bottom), then below the main
// toolbar; *frame, when given, receives the final frame. 1 when it moved, else 0 (frame untouched
// for no window or a bad n).
SInt32 WINDOW__Move_Window_onto_SCREEN_if_necessary(NSWindow* window, SInt32 n, NSRect* frame);
SInt32 WINDOW__Move_Window_onto_SCREEN_if_necessary(NSWindow* window, SInt32 n);
// The previous on the best screen of the Cocoa window, or of the host of the reference; a plain
// Carbon window goes onto its best screen by q_WINDOW__Move_Window_onto_NSScreen__907 (frame not
// set). 1 when a Cocoa window moved, else 0.
SInt32 WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(NSWindow* window, WindowRef windowRef, NSRect* frame);
SInt32 WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(NSWindow* window, WindowRef windowRef);
// The same rules on screen 0 without the top-edge rule. 0.
SInt32 WINDOW__Move_Window_on_MAIN_SCREEN_if_necessary(NSWindow* window);
// Keeps at least 20 points of the window above the visible bottom of screen n and its top edge
// below the visible top. 1 when it moved, else 0 (also for no window or a bad n).
SInt32 KQMoveWindowBelowTopAndAboveBottomOfThisScreen(NSWindow* window, SInt32 n);
// The previous on the best screen of the window's frame.
SInt32 KQMoveWindowBelowScreenTopAndScreenBottom(NSWindow* window);
// Moves a Carbon (or hosted) window onto screen n: a parked left becomes 0 and a parked top 100,
// then at most 4 passes bring the structure rectangle inside the available rectangle (right, left,
// bottom, then top edge). 0; nothing for n < 0, a window that no longer exists or an available
// width below 1.
SInt32 q_WINDOW__Move_Window_onto_NSScreen__907(WindowRef window, SInt32 n);
// Whether the window is bigger than the usable area of its best screen; false without a window or
// screens.
bool KQIsWindowTooBigForScreenItIsOn(NSWindow* window);

// Windows parked off every screen lie 26000 pixels right of and below their place; a global left
// or top at or beyond ±10006 counts as parked.
inline constexpr SInt16 kParkedWindowOffset = 26000;
inline constexpr SInt16 kParkedWindowLimit = 10006;
// The 1-based number of the first screen whose global rectangle overlaps the window's structure
// rectangle; 0 when none does or the window no longer exists.
SInt32 Is_Any_Part_of_the_Window_Intersecting_a_visible_device(WindowRef window);
// Brings back a parked window: when it overlaps no screen, moves it by -26000 pixels both ways.
// The number of the first screen it overlapped, or 0.
SInt32 Show_Window_using_OFFSET(WindowRef window);

// A borderless window over the main screen's available area in one colour, with the cursor hidden
// (the menu bar of this layer belongs to the document windows, so nothing else is hidden). state
// holds what Dispose_Simple_FullScreen restores.
struct Simple_FullScreen_State;
// The window is a document-less Carbon window (window definition 4, with a close box), shown,
// selected and current, its background and content colour set; the foreground colour black. 0.
[[nodiscard]] OSStatus Initialise_Simple_FullScreen(Simple_FullScreen_State*& state, WindowRef& window, const RGBColor& colour);
// The same with a plain Carbon window of the toolbar class whose port is painted in the colour.
[[nodiscard]] OSStatus Initialise_Simple_FullScreen_OVERLAY(Simple_FullScreen_State*& state, WindowRef& window, const RGBColor& colour);
// Ends it: the cursor shown, the window disposed and cleared, the front window's port current. 0.
SInt32 Dispose_Simple_FullScreen(Simple_FullScreen_State*& state, WindowRef& window);

// Turns off every display but the first, one by one, and then tells the user with the translated
// "Disabled monitors can be restored with a restart." over a small window of the main screen; no
// message when nothing was turned off (one display, or the displays cannot be reached). 0.
SInt32 Disable_All_Displays_expcept_First_Display();
