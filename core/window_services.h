// Window existence, host windows, closing and disposal, and the port geometry of windows, as the
// rest of the program uses them. Windows that no longer exist are answered for without being
// touched. Main thread only.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// The window property of a plain Carbon window: creator 'CARB', tag 'CREA', value 'TED_'.
enum : OSType {
    kPlainCarbonPropertyCreator = 0x43415242,   // 'CARB'
    kPlainCarbonPropertyTag = 0x43524541,       // 'CREA'
    kPlainCarbonPropertyValue = 0x5445445F,     // 'TED_'
};

// The registered type of a window (window_types.h), 0 when it has none.
SInt32 Window_Type(WindowRef window);

// 1 while the window still exists (is live), 0 for null or any other window.
Boolean Window_Exists(WindowRef window);
Boolean Window_Exists(NSWindow* window);

// The program's own Cocoa window hosting the reference; null for null, for a plain Carbon window
// (marked with the property above) and for a window that the platform created as a Carbon window.
NSWindow* NSWindow___from_COCOA_created_WindowRef(WindowRef window);
// The Cocoa window of any live reference.
NSWindow* NSWindow___from_ANY_WindowRef(WindowRef window);

// 1 when the window's description contains the text (exact); 0 for no window and a null or empty
// text. Window classes are recognised by name this way.
Boolean NSWindow__description_contains(NSWindow* window, CFStringRef text);

// Closes the window, removes its registration and disposes of it: 0, or -1 when it no longer exists.
// A window whose type's kind has a close of its own (WindowKind::close, reached through
// CoreServices::closeByKind) is closed by it instead, which may keep it; the kind closes the
// window and destroys its object (1), keeps both (0: the user cancelled, or the window is in use),
// or leaves it to be closed as a plain window (-1). Windows of types 138 to 142 carry their own
// close handling (close_Window_Event). Afterwards the start window may show itself; the reference
// form first selects the front visible window again and evaluates the window hilites
// (CoreServices::WINDOW__After_Close).
SInt32 WINDOW__Close_Dispose_Window(WindowRef window);
SInt32 WINDOW__Close_Dispose_Window(NSWindow* window);
// Closes the window as its close box asks: the close of its type; else the window's delegate is
// asked (windowShouldClose, where the window's owner asks its own questions) and the window
// closed. 1 when it closed, 0 when it stays (it may have hidden itself), -1 when it is not live.
SInt32 WINDOW__Close_Dispose_Window_from_Close_Box(NSWindow* window);
// The close of a window that carries its own close handling (types 138 to 142): its
// delegate is asked, as its close box asks, and the window closed unless it refuses. noErr when the
// close was handled (kept or closed); paramErr for null and eventNotHandledErr for a window that
// no longer exists, each with a line on standard error.
[[nodiscard]] OSStatus close_Window_Event(WindowRef window);
// Disposes of the window when it still exists and clears the variable: 0; -1 when it does not exist.
SInt32 DisposeWindow_Safely(WindowRef& window);

// The port rectangle of the window in its local coordinates (all 0 for a null window), and in
// global coordinates.
Rect Port_Rect(WindowRef window);
Rect Port_Rect_Global(WindowRef window);
// Both corners from the current port's local coordinates to global ones.
void LocalToGlobal_Rect(Rect& r);
