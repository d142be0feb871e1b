// Thin accessors of the older window code: screen areas, the current port and clipping,
// invalidation and flushing of window ports, the mouse button and the hiding of the cursor.
// Windows are Carbon references; rectangles are global or local QuickDraw rectangles (16-bit,
// y downwards). A null or closed window gives empty rectangles and changes nothing. The port
// rectangles of windows (Port_Rect, Port_Rect_Global) are in core/window_services.h.
// Main thread only.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// When non-zero, Flush, Flush_Window_Port and Flush_Window_Port_Rect do nothing.
extern SInt32 g_dont_flush_port;

// Screens, as global rectangles.
// The whole main screen.
Rect Get_Screen_Bits_Bounds_Rect_CB();
// The main screen less the menu bar and docks.
Rect Get_Available_Window_Position_Rect_Main_Screen();
// The above, joined with the first other screen when at least two screens exist.
Rect Get_Available_Window_Position_Rect_2_screens();
// The available area of the screen with that number (0 is the main screen), each coordinate
// truncated towards zero; empty for a number with no screen.
Rect Get_Available_Window_Position_Rect_For_DisplayID(UInt32 displayID);
// Move_Rect_Inside_Rect_If_Necessary (core/rectangles.h) with the area of the two screens as
// bounds; windows carry their own menu bars here, so no menu bar is taken off its top. 1 when
// moved, else 0.
SInt32 Move_Rect_On_Screen_If_Necessary(Rect& rect, SInt16 margin);
// 1 when the mouse lies on or outside the edge of that area, else 0.
SInt32 Mouse_is_at_or_beyond_screen_edge();
// The available rectangle of the widest screen (the first of equally wide ones); zero without screens.
Rect Get_Biggest_Screen_Rect();

// The current port.
WindowRef Get_Port_Window();
Point Get_current_port_Pen_Location();
// Clips the current port to the window's whole port rectangle.
void ClipRect_portRect(WindowRef window);
// The pair form: to WINDOW__Port_Rect of the window. The Cocoa form: the clip of the current
// graphics context is narrowed to the content rectangle of the window's frame (empty for null);
// nothing without a current context.
void WINDOW__ClipRect_portRect(NSWindow* nswindow, WindowRef window);
void WINDOW__ClipRect_portRect(NSWindow* nswindow);
// The bounds of the visible part of the window's port: the whole port here, as windows of this
// layer draw into images that nothing covers.
Rect Get_Visible_Region_Box_Rect(WindowRef window);

// Invalidation: the whole window, or a rectangle of the window of the current port.
void InvalRect_full_window(WindowRef window);
void InvalRect_port(const Rect& r);

// Flushing what was drawn to the screen.
void Flush(WindowRef window);
void Flush_Window_Port(WindowRef window);
// Nothing for a rectangle without width.
void Flush_Window_Port_Rect(WindowRef window, const Rect& r);
// Throttled: only once at least `ticks` ticks (or `seconds` seconds) have passed since the last
// throttled flush (one record for all windows); g_dont_flush_port is not looked at. The seconds
// form answers 1 when it flushed, else 0.
void Flush_Window_Port_Ticks(WindowRef window, UInt32 ticks);
SInt32 Flush_Window_Port_Secs(WindowRef window, double seconds);
// Tests only: forgets the last throttled flush, so that the next one happens as at the start of a run.
void Reset_Throttled_Flush();

// The mouse in the local coordinates (v from the top, h from the left of the content) of the
// window given, or of the window of the current port; the global position without either.
void GetMouse_(Point& where);
void GetMouse_(Point& where, WindowRef window);
// The Cocoa window's rule when one is given, else the Carbon window's; (0, 0) without either.
Point WINDOW__GetMouse_Local_QD(NSWindow* nswindow, WindowRef window);

// The mouse buttons down now (bit 0 the primary button). Button_OSX first lets waiting events be
// handled, so that loops waiting for the button to come up keep the interface alive.
UInt32 Button_();
UInt32 Button_OSX();
UInt32 Button_OSX(long ignored);

// Hiding the cursor counts the hides; showing undoes all of them at once (0 when there were none).
void NSCursor__HideCocoaCursor();
SInt32 NSCursor__ShowCocoaCursor();

// Whether the point lies in the rectangle: left and top inside, right and bottom outside.
Boolean PtInRect__64(Point point, const Rect& rect);
