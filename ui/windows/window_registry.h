// The window registry: one process-wide list that ties each registered window (its Cocoa and its
// Carbon face) to a base and a full window type (core/window_types.h) and to the window object that
// owns it.
//
// - Entries stay in registration order and every lookup walks from the head: the first entry that
//   holds a window decides, also when the window was registered twice.
// - The registry owns its entries, not the windows or the objects. The window classes remove the
//   entries of their windows; beyond that, a window that closes (or is disposed) always leaves the
//   registry, so no entry ever outlives its window.
// - Registering writes four properties (creator 'YLID') into the window, so that code holding only
//   a window reference can tell the program's windows and their types; the object pointer is kept
//   pointer-wide. Removing an entry leaves the properties.
// - A lookup of the wrong type is reported (a beep and a developer log line) and answers null.
//
// Main thread only: the type getters answer 0 on any other thread.
#pragma once

#include "core/window_types.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/array.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"
#include "core/window_object_type.h"


struct window_Identification_Struct {
    NSWindow* ns_window;
    WindowRef window_ref;
    SInt32 type_BASE;
    SInt32 type_FULL;
    void* class_PTR;
    window_Identification_Struct* next;
};

extern window_Identification_Struct* g_first_window_Identification_Struct;

// Registration. The Cocoa form: 1 when registered, -1 for a null window or one that is not live,
// 0 when no entry could be made. The reference form: the same, -1 for a null reference or one
// that is not a live window. Both wait (in ticks of the clock service, at most 100 per wait)
// until the window answers a non-zero type, which only takes the full wait when the types given
// make the answer 0. The object is held as a pointer, never as a number.
SInt32 WINDOW_LIST_PRV__Add_Window(NSWindow* window, long baseType, void* object, long fullType);
SInt32 WINDOW_LIST_PRV__Add_Window(WindowRef window, long baseType, void* object, long fullType);
// A closing window is told to UiServices::windowClosing while its entries are still registered.
// Removes the first entry whose Cocoa window (or window reference) is the one given: 0 when the
// list is empty, otherwise 1, also when nothing matched.
SInt32 WINDOW_LIST_PRV__Remove_Window(NSWindow* window);
SInt32 WINDOW_LIST_PRV__Remove_Window(WindowRef window);
// For an object that owns its window: at the owner's end its window (when still there) leaves the
// list and is disposed of; when the window closes first (called from its delegate's
// windowWillClose), the window leaves the list, the owner's reference is cleared and the window is
// made released when closed, so that the owner's hold on it goes with the closing.
void WINDOW_LIST_PRV__Dispose_Owned_Window(WindowRef window);
void WINDOW_LIST_PRV__Forget_Closing_Window(NSWindow* window, WindowRef& owned);

// The registry type of a window: its base type, or its full type for the base types 102 and 15;
// 0 for null, for an unregistered window and off the main thread. The Cocoa form matches entries
// by their Cocoa window only; windowType_FB falls back to the window's Carbon reference, which
// also finds windows registered by reference alone. windowType_BASE answers the base type as
// registered.
SInt32 windowType_F(WindowRef window);
SInt32 windowType_F(NSWindow* window);
SInt32 windowType_FB(NSWindow* window);
SInt32 windowType_BASE(WindowRef window);

// The object of a window when the first entry holding it has that full type; a different type is
// reported (Do_Death_Message) and answers null; null when no entry holds it. The Cocoa form falls
// back to the window's Carbon reference when no entry holds the Cocoa window; the pair form uses
// the Cocoa window when one is given. Object_Ptr_BASE compares the base type.
void* Object_Ptr(WindowRef window, long fullType);
void* Object_Ptr(NSWindow* window, long fullType);
void* Object_Ptr(NSWindow* nswindow, WindowRef window, long fullType);
void* Object_Ptr_BASE(WindowRef window, long baseType);

// Object_Ptr for the tests of other subsystems.
class publicTestWrapper {
public:
    static void* Object_Ptr_windowPtr_windowTypeIn(NSWindow* nswindow, WindowRef window, long fullType);
};

// The registered references of every window of the window list (front to back) whose type is the
// one given, each as a new string of the reference's address in decimal, in a new array that does
// not retain them. The caller releases the strings and the array.
CFMutableArrayRef WINDOW_LIST__Get_Array_of_WindowRefs_by_Window_Type__806(long type);

// The wrong-type report: a beep and "Serious error: window expected <type> window found: <type>."
// under a heading, to the developer log; a report made while another runs is dropped. 0.
SInt32 Do_Death_Message(WindowRef window, int expectedType);
SInt32 Do_Death_Message(NSWindow* window, int expectedType);
// Where a developer may stop on a wrong type; does nothing. 0.
SInt32 Death_Message_Debug_break();

// The window properties, creator 'YLID': 'OUR_' 1, 'TY_B' and 'TY_F' the types (32 bits), 'POIN'
// the object pointer (pointer-wide; written for others, never read back as a pointer). The setters
// answer 0 (the first nothing); a window that is not live is left alone. The getters answer 0 when
// the property is missing.
void Set_Window_Property__OUR_WINDOW(WindowRef window);
SInt32 Set_Window_Property__TYPE_BASE(WindowRef window, long baseType);
SInt32 Set_Window_Property__TYPE_FULL(WindowRef window, long fullType);
SInt32 Set_Window_Property__CLASS_PTR(WindowRef window, void* object);
SInt32 Our_Window(WindowRef window);
SInt32 Get_Window_Property__TYPE_FULL(WindowRef window);

namespace window_lookup {
// What a lookup found: its result code, and the object when the lookup sets it.
struct Found {
    SInt32 result = 0;
    bool sets = false;
    void* object = nullptr;
};
Found byFullType(WindowRef window, long fullType);
Found byFullType(NSWindow* window, long fullType);
Found byBaseType(WindowRef window, long baseType);
}  // namespace window_lookup

// The object of a window as one window class, 1 or 0.
// Full-type classes: *out is cleared; a null window is logged and answers 0; otherwise *out is
// Object_Ptr of the class's type (null when there is none or the type differs) and 1. The Cocoa
// form looks the Cocoa window up first, then its Carbon reference.
// Base-type classes (any window of the class's base type): a null window is logged and answers 0
// with *out unchanged; the first entry holding the window sets *out to its object and answers 1
// when its base type is the class's, else reports the wrong type and answers 0 with *out
// unchanged; without an entry *out is cleared, a line logged and 0 answered. Callers clear *out
// first, unless the class clears it itself.
template <typename Object>
SInt32 Get_Window_Object_Ptr(WindowRef window, Object** out)
{
    using Registered = WindowObjectType<Object>;
    window_lookup::Found found;
    if constexpr (requires { Registered::fullType; }) {
        found = window_lookup::byFullType(window, Registered::fullType);
    } else {
        if constexpr (Registered::clearsFirst)
            *out = nullptr;
        found = window_lookup::byBaseType(window, Registered::baseType);
    }
    if (found.sets)
        *out = static_cast<Object*>(found.object);
    return found.result;
}
template <typename Object>
    requires requires { WindowObjectType<Object>::fullType; }
SInt32 Get_Window_Object_Ptr(NSWindow* window, Object** out)
{
    const window_lookup::Found found = window_lookup::byFullType(window, WindowObjectType<Object>::fullType);
    *out = static_cast<Object*>(found.object);
    return found.result;
}
