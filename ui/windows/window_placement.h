// Placement of windows on the screens: overlap tests, keeping a window on the main screen and
// nudging a new window off another window with exactly the same frame. Global rectangles have
// their origin at the top left of the main screen, y downwards; Cocoa frames y upwards. Main thread.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <vector>

// The window's outer frame, title bar included, in global coordinates.
Rect WINDOW__Get_outside_Window_Rect(WindowRef window);
// Whether twice the distance between the centres is less than the sum of the sizes, both ways:
// rectangles that only touch do not overlap.
bool Do_Rects_Overlap(const Rect& a, const Rect& b);
// Whether the intersection of two Cocoa frames has a positive width and height.
bool Do_Rects_Overlap(const NSRect& a, const NSRect& b);
// Whether the outer frames of two different windows overlap; false for null or the same window.
bool WINDOW__Do_Windows_Overlap_V2(WindowRef a, WindowRef b);

// How far inside the main screen's available area a window's content is kept when moved onto it:
// on every side, and on the right this much more.
inline constexpr SInt16 kMainScreenInset = 3;
inline constexpr SInt16 kRightEdgeSlack = 4;

// The content rectangle shifted to lie in the allowed area: left when its right edge passes the
// area's right edge minus 4, right when its left edge is outside, down when its top is above,
// up when its bottom is below (so a taller one ends with its bottom on the area's bottom).
Rect Main_Screen_Shifted_Rect(Rect content, const Rect& allowed);
// Moves the window fully onto the main screen's available area inset by 3 pixels: 1 when it
// moved, 0 otherwise (also for null).
SInt32 Move_Window_On_MAIN_Screen_If_Necessary(WindowRef window);
// Moves the window onto the screen that suits it best. 0.
SInt32 Move_Window_On_Screen_If_Necessary(WindowRef window);

// Moves the window dx to the right and dy down off every other window whose frame equals its own,
// at most maximum times, comparing again with the new frame after each move. -1 without a window,
// else 0.
SInt32 WINDOW__OffSet_Window_if_in_the_same_position_as_another_window__1101(NSWindow* window, WindowRef windowRef,
                                                                              long dx, long dy, long maximum);

// Where a rectangle goes inside the area so as to overlap none of the kept ones (touching is no
// overlap): where it is, when it overlaps none; else the nearest place at its own size; else the
// largest clear stretch, at least minimumWidth × minimumHeight, that it is shrunk to fit; else
// where it is.
Rect Rect_Clear_Of(const Rect& rect, const std::vector<Rect>& kept, const Rect& area, SInt16 minimumWidth,
                   SInt16 minimumHeight);
// The window's rectangle on screen: its content, the bars it shows above it and the window
// manager's frame around them (the outer frame for a window without a host).
Rect WINDOW__Get_Screen_Rect(WindowRef window);
// Moves the window, its child windows with it, so that its rectangle on screen covers none of the
// kept windows' on its best screen (Rect_Clear_Of); with mayShrink it may be made as small as the
// smallest content of its type to fit. Nothing for a window that does not exist.
void WINDOW__Move_Clear_Of_Windows(WindowRef window, const std::vector<WindowRef>& kept, bool mayShrink);
// The same clear of global rectangles (on screen, as WINDOW__Get_Screen_Rect gives them).
void WINDOW__Move_Clear_Of_Rects(WindowRef window, const std::vector<Rect>& kept, bool mayShrink);
// Moves a window opening at its default place, at its own size, to the nearest place on its best
// screen that covers none of the shown code windows' buttons and, ofPicture, none of the picture
// being coded; where no such place is free, or no code window is shown, it stays.
void WINDOW__Place_Clear_Of_Code_Buttons(NSWindow* window, bool ofPicture);
// The same for a window placed beside windows of its own (a timeline below its movie window): it
// moves when it covers the buttons or one of those windows, to the nearest place clear of all of
// them; hidden ones count too.
void WINDOW__Place_Clear_Of_Code_Buttons(NSWindow* window, bool ofPicture, const std::vector<WindowRef>& besides);
// Orders the window, its child windows with it, directly behind the rearmost of the kept visible
// windows when it lies in front of any of them.
void WINDOW__Order_Behind_Windows(WindowRef window, const std::vector<WindowRef>& kept);

// The smallest content the user may resize a document window of the type to: 500 × 180 for a
// timeline window, 300 × 200 for the others.
NSSize Host_Window_Minimum_Content_Size(SInt32 type);

// Moving and sizing by the content rectangle in global coordinates.
// Moves the content's top-left to the rectangle's and sizes the content to it: 0; -1 for null.
SInt32 Position_Window(WindowRef window, const Rect& content);
SInt32 Position_Window(NSWindow* window, const Rect& content);
// The same through the pair (the Cocoa window when given): 0; -1 when the window does not exist.
SInt32 WINDOW__Position_Window(NSWindow* nswindow, WindowRef window, const Rect& content);
// Moves the window dx to the right and dy down; nothing for null.
void Shift_Window(WindowRef window, SInt16 dx, SInt16 dy);
SInt32 WINDOW__Shift_Window(NSWindow* nswindow, WindowRef window, SInt16 dx, SInt16 dy);
// Centres the content in the area from the global origin to the bottom-right corner of the main
// screen's available area; nothing for null.
void Centre_Window_on_Screen(WindowRef window);
// Shortens the content, width unchanged, to the main screen's available height less the title bar
// and 10 pixels when it is taller. 0.
SInt32 Reduce_Window_Height_if_too_big_to_fit_on_main_screen(WindowRef window);
