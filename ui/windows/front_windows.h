// Front-window queries: the front, next, bottom and visible windows of a type, of either of two
// types or with a name; and the small queries on the Carbon window list (layer, neighbour), the
// window order of a Cocoa window, and the region helpers used when drawing over windows.
//
// The lists walked, always front to back: the ordered windows (the visible Cocoa windows, typed
// with windowType_FB, which also finds windows registered by their Carbon reference), the
// application's windows (hidden ones included, typed with windowType_F) and the Carbon window list
// (hidden ones included, windowType_F). All answer null when nothing matches. Main thread only.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/cf/array.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// By type.
// The ordered windows first, then the application's windows.
NSWindow* Front_NSWindow_Of_Type(SInt32 type);
// The reference of Front_NSWindow_Of_Type, else the first window of the Carbon list of the type.
WindowRef Front_Window_Of_Type(SInt32 type);
// 1 when a window of the type exists (found as Front_Window_Of_Type finds it), else 0.
SInt32 Window_of_type_Exists(SInt32 type);
// Both outs cleared, then Front_NSWindow_Of_Type and its reference. 0.
SInt32 WINDOW__front_window_of_Type(SInt32 type, NSWindow*& nswindow, WindowRef& window);
NSWindow* Front_Visible_NSWindow_Of_Type(SInt32 type);
WindowRef Front_Visible_Window_Of_Type(SInt32 type);
// The first ordered window that is visible, not floating and registered.
NSWindow* FrontVisibleNonFloatingWindowOfAnyType();
// The last window of the Carbon list of the type.
WindowRef Bottom_Window_Of_Type(SInt32 type);
// The first window of the type behind the given one in the Carbon list; null for null.
WindowRef Get_Next_Window_Of_Type(WindowRef window, SInt32 type);

// The first window of the type in the Carbon list whose reference, as a number, is written in none
// of the array's strings (decimal or 0x hexadecimal): the window that an operation has just opened,
// after the references of the windows before it were written down. Null when every window of the
// type is listed.
WindowRef WINDOW_LIST__Get_First_WindowRef_not_in_array__806(CFArrayRef references, SInt32 type);

// By name: the first window of the Carbon list of the type whose title equals the name exactly;
// null for a null or empty name.
WindowRef Front_Window_Of_Type_with_Name(SInt32 type, ConstStr255Param name);
WindowRef Front_Window_Of_Type_with_Name(SInt32 type, CFStringRef name);

// Of either type, over the Carbon list.
// B is tested first: the type that matched keeps its value and the other becomes 0; both become 0
// when nothing matches. A type of 0 is logged.
WindowRef Front_Window_Of_Type(SInt32& typeA, SInt32& typeB);
// Visible windows only; matched is the type that matched (A first), 0 when none.
WindowRef Front_Window_Of_Type_Visible(SInt32 typeA, SInt32 typeB, SInt32& matched);
// which is 1 for type A, 2 for type B, 0 when none.
WindowRef Front_Window_Of_Type(SInt32 typeA, SInt32 typeB, SInt32& which);

// The Carbon window list.
// The position of the window in the list, from 1; 0 for null or a window not in the list.
SInt32 Window_Layer(WindowRef window);
// inFront becomes the window just before it (null for the first and for null); the last window of
// the list for a window not in the list. 0.
SInt32 Get_Window_in_Front_of_this(WindowRef window, WindowRef& inFront);
// The global bounds of the whole window, title bar included; empty for null.
void WINDOW__Get_window_outside_frame_Global_Rect(WindowRef window, Rect& bounds);
// The height of the title bar; 0 for a window that does not exist.
SInt32 WINDOW__Get_Title_Bar_Height(WindowRef window);
SInt32 WINDOW__Get_Title_Bar_Height_v2_909(WindowRef window);

// Regions. A null region is logged and left alone.
void Add_Rect_to_region(RgnHandle& region, const Rect& r);
void Subtract_Rect_from_region(RgnHandle& region, const Rect& r);
// Takes the rectangle out of the clip of the current port.
void Subtract_Rect_from_Current_Clip_region(const Rect& r);

// Cocoa windows.
// The position among the ordered windows, from 1; 0 for null or a window not there.
SInt32 KQGetWindowOrder(NSWindow* window);
// The number of the application's windows.
SInt32 NS_Count_Windows();
