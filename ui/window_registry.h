// The window registry: one process-wide list that ties each registered window (its Cocoa and its
// Carbon face) to a base and a full window type and to the window object that owns it. Entries
// stay in registration order and the first entry that holds a window decides every lookup.
// The registry owns its entries, not the windows or the objects. Main thread only.
#pragma once

#include "platform/appkit/window.h"
#include "platform/toolbox/types.h"
#include "platform/toolbox/window.h"

class Time_Line__;

struct window_Identification_Struct {
    NSWindow* ns_window;
    WindowRef window_ref;
    SInt32 type_BASE;
    SInt32 type_FULL;
    void* class_PTR;
    window_Identification_Struct* next;
};

extern window_Identification_Struct* g_first_window_Identification_Struct;

enum : SInt32 {
    TIMELINE_WINDOW = 6,
    BASE_TEXT_WINDOW = 15,
    BASE_CLASS_WINDOW = 102,
    FULL_SCREEN_CODE_WINDOW = 173,
};

// Registration: 1 when registered; -1 for a null window or a Cocoa window that is not live.
SInt32 WINDOW_LIST_PRV__Add_Window(NSWindow* window, SInt32 baseType, void* object, SInt32 fullType);
SInt32 WINDOW_LIST_PRV__Add_Window(WindowRef window, SInt32 baseType, void* object, SInt32 fullType);
// Removes the first entry of the window: 0 when the list is empty, otherwise 1.
SInt32 WINDOW_LIST_PRV__Remove_Window(NSWindow* window);
SInt32 WINDOW_LIST_PRV__Remove_Window(WindowRef window);

// The registry type of a window: its base type, or its full type for base types 102 and 15;
// 0 for a null or unregistered window, and 0 off the main thread.
SInt32 windowType_F(WindowRef window);
SInt32 windowType_F(NSWindow* window);

// The object registered for the window when its full type is the one asked for; otherwise null.
// A Cocoa window not registered as such is looked up by its Carbon reference.
void* Object_Ptr(WindowRef window, SInt32 fullType);
void* Object_Ptr(NSWindow* window, SInt32 fullType);

// The timeline object of a timeline window: *out is set (null when there is none) and 1 is
// returned; a null window gives a null object, a developer log line and 0.
SInt32 Get_Window_Object_Ptr(WindowRef window, Time_Line__** out);
SInt32 Get_Window_Object_Ptr(NSWindow* window, Time_Line__** out);
