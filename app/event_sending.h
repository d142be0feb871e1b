// Event sending: the program's pass over every input event. The application (NSApplication__)
// sends each input event once through sendEvent: it counts and keeps the event, posts
// "NOTIFICATION__Before_Event_Sent" and "NOTIFICATION__After_Event_Sent" around it (user info
// "before_Event_sent" / "after_Event_sent": the event's address), sets the event globals, lets the
// early filters withhold it from the platform, passes it on to the platform when none did, and
// then runs the Carbon-style pass (key-down and mouse-down dispatch, null-event work, delayed
// events) on every event. A null event (a pump that received nothing) posts no notifications and
// runs as a null record. While the end-user agreement window is open, events of other windows but
// modal panels are dropped before any of this. Off the main thread an event is only counted. Main
// thread only.
#pragma once

#include "platform/appkit/event.h"
#include "platform/toolbox/events.h"
#include "platform/cf/types.h"

#include <functional>

class NSWindow;

// The classic event record of the event being handled.
struct EventRecord {
    UInt16 what = 0;        // 0 null, 1 mouse down, 2 mouse up, 3 key down, 5 auto key, 8 activate,
                            // 15 operating-system event, 23 high-level event
    UInt32 message = 0;     // keys: character code in bits 0-7, key code in bits 8-15
    UInt32 when = 0;        // ticks
    Point where{0, 0};
    UInt16 modifiers = 0;   // cmdKey, shiftKey, optionKey, controlKey
};

enum : UInt16 {
    nullEvent = 0,
    mouseDown = 1,
    mouseUp = 2,
    keyDown = 3,
    autoKey = 5,
    osEvt = 15,
};

// The application's class: the layer's application with the program's event sending installed.
class NSApplication__ {
public:
    // Makes the shared application and installs sendEvent as its pass over input events.
    static void install();
    // The pass over one event (null for a null event); sendToPlatform continues the platform's
    // own handling (nothing when empty).
    static void sendEvent(NSEvent* event, const std::function<void()>& sendToPlatform = {});
    static void setUpCustomEventDetails(NSEvent* event);
    // A secondary or Control click in a timeline window: taken (true: not sent on to the platform);
    // over the toolbar it opens the toolbar menu 0.01 s later (app/menus/timeline_toolbar_menu.cpp).
    static bool handleMenuClicksInTimeLineToolbar(NSEvent* event);
    // The toolbar menu of the window at the mouse: display mode, size, hide or show, customise.
    static void handleMenuClicksInTimeLineToolbar_stage2(NSEvent* event, NSWindow* timeline);
    static void debug_events(NSEvent*) {}
    static void nsapplication_starting() {}
};

extern NSEvent* g_NSEvent;
extern EventRecord g_TheEvent;
extern UInt32 gEventRef_CLASS;
extern UInt32 gEventRef_KIND;
extern SInt32 gEventRef_last_MOUSE_DOWN_STATE;
extern UInt32 g_ONLY_handle_Event_Class;
extern SInt32 g_do_not_do_Mouse_or_Key_Down_events;
extern SInt32 EVENT__g_last_event_count;
extern double EVENT__g_last_time_ANY_mouse_DOWN;
extern double EVENT__g_last_time_ANY_mouse_UP;
extern double EVENT__g_last_time_ANY_mouse_event;
extern double EVENT__g_last_time_RIGHT_mouse_down;
extern double EVENT__g_last_time_mouse_moved;
extern double EVENT__g_last_time_key_down_or_up;
extern double EVENT__g_last_time_mouse_scrolled;
extern double EVENT__g_last_time_ESC_KEY_pressed;
// Windows by number (0: none), looked up before use.
extern NSInteger EVENT__g_last_NSWindow_mouse_moved;
extern NSInteger EVENT__g_last_NSWindow_moved;
// Makes every window the user or the window manager moves the one EVENT__g_last_NSWindow_moved
// names, for the tidy-up below. Once, at start-up.
void EVENT__Observe_Moved_Windows();
extern UInt32 g_last_non_null_event_time_Ticks;
extern double g_last_non_null_event_time_Secs;
extern UInt32 g_last_mouseDown_or_keyDown_event_time_Ticks;
extern SInt32 sg_last_event_was_a_Null_event;

// The Carbon form of an event being sent: the layer's record of it; null for a null event.
EventRef eventRef_(NSEvent* event);
// The window of an event: the key window for keys, the front window under the pointer for the
// mouse; null when none.
NSWindow* EVENT__window_of_event(NSEvent* event);
// 0, or -1 for a null event.
SInt32 HANDLE_EVENT__Set_Event_GLOBALS(NSEvent* event);
// Converts g_EventRef into g_TheEvent and sets the class and kind globals.
void HANDLE_EVENT__Convert_EventRef_to_Record();
void HANDLE_EVENT__Process_Custom_events__Step_2(NSEvent* event, SInt32* handled, SInt32 flag);
void HANDLE_EVENT__Process_Custom_events__Step_3(NSEvent* event);
void NOTIFICATION__Post_Before_Event(NSEvent* event);
void NOTIFICATION__Post_After_Event(NSEvent* event);
SInt32 EVENT__Tidy_up_Window_positions_if_dragging_is_just_finished(NSEvent* event);
