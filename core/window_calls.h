// The Window Manager calls of the older window code, carried out on the Cocoa host window when
// there is one and on the Carbon window otherwise. Two forms: the reference form (named like the
// platform call with a trailing _) takes the Carbon reference and finds the host itself; the pair
// form (WINDOW__…) takes the Cocoa window and the Carbon reference, either of which may be none,
// and acts on the Cocoa window when one is given.
//
// Position rule: a position (h, v) is the global QuickDraw position of the top-left corner of the
// content area; a host's frame origin becomes x = h, y = S - v - content height, S being the height
// of screen 0.
//
// Close and redraw requests travel as the application's own events carrying "<NSWindow>" + the
// Cocoa window's address in decimal + "</NSWindow>" or "<WindowRef>" + the reference in decimal +
// "</WindowRef>"; the address is looked up among the live windows when the event is handled, so a
// request for a window that has gone meanwhile does nothing. Main thread only.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/cf/array.h"
#include "platform/cf/string.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// The QuickDraw point of a point of the window (origin bottom left): h = x, v = the frame's height
// less y and the title bar's height; a null window has a frame height of 0.
Point Copy_NSPoint_to_Point(NSPoint point, NSWindow* window);

// Showing, hiding, ordering.
void ShowWindow_(WindowRef ref);
SInt32 WINDOW__ShowWindow(NSWindow* nswindow, WindowRef ref);
void HideWindow_(WindowRef ref);
SInt32 WINDOW__HideWindow(NSWindow* nswindow, WindowRef ref);
SInt32 SelectWindow_(WindowRef ref);
// 2 when a Carbon window was selected, else 0.
SInt32 WINDOW__SelectWindow(NSWindow* nswindow, WindowRef ref);
void BringToFront_(WindowRef ref);
SInt32 WINDOW__BringToFront(NSWindow* nswindow, WindowRef ref);
void SendBehind_(WindowRef ref, WindowRef behindRef);
SInt32 WINDOW__SendBehind(NSWindow* nswindow, NSWindow* behindNSWindow, WindowRef ref, WindowRef behindRef);
WindowRef FrontWindow_64_32();
Boolean IsWindowVisible_(WindowRef ref);
Boolean WINDOW__IsWindowVisible(NSWindow* nswindow, WindowRef ref);

// Moving and sizing without redisplay. The pair forms return 1 for a Cocoa window, 2 for a Carbon
// window, 0 for neither.
void MoveWindow_(WindowRef ref, SInt16 h, SInt16 v, Boolean front);
SInt32 WINDOW__MoveWindow(NSWindow* nswindow, WindowRef ref, SInt16 h, SInt16 v, Boolean front);
// A host keeps the top edge of its frame and gets a content of width × height.
void SizeWindow_(WindowRef ref, SInt16 width, SInt16 height, Boolean update);
SInt32 WINDOW__SizeWindow(NSWindow* nswindow, WindowRef ref, SInt16 width, SInt16 height, Boolean update);

// Titles; byte strings in the interface language's encoding.
SInt32 WINDOW__Set_Window_Title(NSWindow* nswindow, WindowRef ref, CFStringRef title);
// -1 without a title, else the Window Manager's result.
[[nodiscard]] OSStatus SetWindowTitleWithCFString_(WindowRef ref, CFStringRef title);
SInt32 WINDOW__SetWTitle(NSWindow* nswindow, WindowRef ref, ConstStr255Param title);
void SetWTitle_(WindowRef ref, ConstStr255Param title);
// Not owned by the caller; none without a window.
CFStringRef WINDOW__Get_Window_Title(NSWindow* nswindow, WindowRef ref);
// *cfTitle (which must be null on entry: a developer log line otherwise, and nothing is set)
// becomes a new copy of the title, released by the caller. Returns 0.
SInt32 WINDOW__Copy_Window_Title(NSWindow* nswindow, WindowRef ref, CFStringRef* cfTitle);
SInt32 WINDOW__Copy_Window_Title(NSWindow* nswindow, WindowRef ref, StringPtr title);
// *cfTitle becomes a new mutable copy of the Carbon title (released by the caller); a non-null
// *cfTitle is logged first. -1 for a null window, else 0.
SInt32 CFString__Copy_Window_Title(WindowRef ref, CFMutableStringRef* cfTitle);
void GetWTitle_(WindowRef ref, StringPtr title);
[[nodiscard]] OSStatus CopyWindowTitleAsCFString_(WindowRef ref, CFStringRef* cfTitle);

// Transparency and properties.
[[nodiscard]] OSStatus SetWindowAlpha_(WindowRef ref, float alpha);
SInt32 WINDOW__SetWindowAlpha(NSWindow* nswindow, WindowRef ref, float alpha);
// A copy of the string is attached under the key object (its identity selects the value) and
// released with the window; reading an absent key gives none (not owned by the caller).
SInt32 WINDOW__Set_Window_Property(NSWindow* nswindow, CFStringRef key, CFStringRef value);
SInt32 WINDOW__Get_Window_Property(NSWindow* nswindow, CFStringRef key, CFStringRef* value);
[[nodiscard]] OSStatus SetWindowProperty_(WindowRef ref, PropertyCreator creator, PropertyTag tag, ByteCount size, const void* data);
[[nodiscard]] OSStatus GetWindowProperty_(WindowRef ref, PropertyCreator creator, PropertyTag tag, ByteCount bufferSize,
                            ByteCount* actualSize, void* data);

// Closing, redrawing, creating, disposing.
// The kinds of the application's own events (Create_QmEV_Event) that carry screen-bounds, close,
// redraw and present requests.
enum : SInt32 {
    kQmEV_Available_Window_Bounds_Changed = 16,
    kQmEV_Close_Window = 24,
    kQmEV_Redraw_Window = 26,
    kQmEV_Present_Front_Movie = 32,
};
// Posts a close request for each window given. Returns 0.
SInt32 WINDOW__Close_Window_using_EVENT(NSWindow* nswindow, WindowRef ref);
// Handles a close request: closes and disposes the named windows that still exist. -1 without a
// text, else 0.
SInt32 WINDOW__Close_Window_using_CFString(CFStringRef text);
// Handles a redraw request: when the named Cocoa window still exists, posts
// KQWindowRedrawRequestedNotification for it, on which a timeline window is redrawn by its
// timeline. -1 without a text, else 0.
SInt32 WINDOW__Redraw_NSWindow_using_CFString(CFStringRef text);
// Posted (object: the NSWindow) for each redraw request of a live window.
extern const CFStringRef KQWindowRedrawRequestedNotification;
// Closes the window (through its close button when it has one; its delegate may refuse). When it
// is gone or was hidden by closing, its registry entries are removed and the variable is cleared.
// -1 when there is no window or it no longer exists, else 0.
SInt32 WINDOW__Close(NSWindow*& nswindow);
// Closes a live Cocoa window, or else disposes of the Carbon window; then clears ref (the Cocoa
// variable keeps its value). A Cocoa window that no longer exists changes nothing. Returns 0.
SInt32 WINDOW__DisposeWindow_Safely(NSWindow*& nswindow, WindowRef& ref);
// A plain Carbon window: created, marked, sent behind all others, left hidden, with a black
// content colour; the current port's colours become black. Returns the creation status.
[[nodiscard]] OSStatus WINDOW__Create_New_CARBON_Window(WindowClass windowClass, WindowAttributes attributes, const Rect& bounds,
                                          WindowRef& ref);
// Stacks the visible windows of the array (front to back) in its order, each directly below the
// previous visible one.
void WINDOW_LIST__Restore_window_order(CFArrayRef windows);
SInt32 WINDOW_LIST__setAutodisplay(SInt32 flag);   // no effect; 0
SInt32 KQWINDOWDoesFullScreenCodeWindowExist();
SInt32 WINDOW__Does_Full_Screen_Window_Exist();
