// Rectangles between the global coordinates of the older windows (top left of the main screen,
// y downwards, 16-bit) and the screen coordinates of the Cocoa windows (bottom left of the main
// screen, y upwards), and placing on the main screen. The main screen is the first screen of the
// screen service; H is the height of its frame, 0 without screens. Main thread.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"

#include <optional>

class NSView;
class NSWindow;

// left = x, right = x + width, bottom = H − y, top = bottom − height, each truncated towards zero
// (and kept within 16 bits). 0.
SInt32 q_NSWINDOW__Transform_NSRect_to_Global_QD_Rect(NSRect rect, Rect& global);
// x = left, y = H − bottom, width = right − left, height = bottom − top. 0.
SInt32 q_NSWINDOW__Transform_Global_QD_Rect_to_NSRect(const Rect& global, NSRect& rect);
SInt32 SCREEN__Transform_Global_QD_Rect_to_NSRect(const Rect& global, NSRect& rect);
// The window's frame, its size kept, with its centre on the centre of the main screen's frame;
// redrawn. 0 (nothing done without a window or screens).
SInt32 NSWINDOW__Centre_on_main_Screen(NSWindow* window);
// Where a window of the frame stands beside the rectangle instead of over it, all in Cocoa screen
// coordinates: null when the frame does not overlap the rectangle; else, with the top edges level
// (kept inside the visible area), 8 points right of the rectangle where the frame fits inside the
// visible area's width there, else 8 points left of it; null when it fits on neither side.
std::optional<NSPoint> KQOriginBesideRect(NSRect frame, NSRect rect, NSRect visible);
// Moves the window beside the rectangle (KQOriginBesideRect, on the visible area of the screen that
// holds the rectangle's centre, else of the first screen) when it would cover part of it.
void KQMoveWindowBesideRect(NSWindow* window, NSRect rect);
// In the drawing of the controls' superview: a grey (40000) bracket left of both controls, its
// upright 8 pixels left of the smaller left edge between their vertical centres, and from each end a
// line to 3 pixels left of that control; the stroke colour is black again afterwards. Nothing when
// either control is missing or there is no current context.
void Line_link_buttons_LEFT(const NSView* first, const NSView* second);
// The point midway between the centres of the two controls' frames (integer halving at each step);
// (0, 0) when either is missing.
Point Get_Central_point_Between(const NSView* first, const NSView* second);
