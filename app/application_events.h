// The application's own events and the state of the event being handled.
//
// Create_QmEV_Event posts an event of the application's own kind with a text to the main event
// queue; a later turn of the event loop hands it to Handle_QmEV_Event. The handlers that the event
// loop runs set g_EventRef and the mouse-button and double-click state (core/input_state.h) while
// they handle an event. Main thread only.
#pragma once

#include "core/input_state.h"
#include "core/window_calls.h"
#include "platform/cf/string.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"

class Click_Object_class__;

// The kinds that only this layer sends or reads; the others are in core/window_calls.h.
enum : SInt32 {
    kQmEV_Test = 10,
    kQmEV_Instance_Edit_Movie = 11,
    kQmEV_Export_Edit_List = 15,
    kQmEV_Code_Button_Editor = 28,
    kQmEV_Consumed = 36,
};

// Posts the event with a copy of the text, which the caller keeps; nothing for a null text. 0.
SInt32 Create_QmEV_Event(SInt32 kind, CFStringRef text);
// Handles one event: 10 a console line; 11 opens the instance edit movie the text describes; 15
// writes the edit lists it asks for; 16 handles a change of the available window bounds; 24 closes
// and 26 redraws the window it names; 28 opens or switches the code-button editor it names; 32
// presents the front movie full screen (quick start for KQQuickStartMessage); 36 and any other kind
// nothing. -1 without a text, else 0.
SInt32 Handle_QmEV_Event(SInt32 kind, CFStringRef text);
// Posts two test events of kind 10, "test EVENT 3" and "test EVENT 4".
void Send_test_events();
// Asks for the code-button editor to switch to the button, through an event of kind 28. -1 without
// a button, a live window or its legacy code window, else 0.
SInt32 EVENT_SEND__Send_Event_to_switch_CODE_Button_Editor_to_new_button_for_focus(const Click_Object_class__* button);

// The text of a quick-start presentation request and the code that asks for one.
extern const CFStringRef KQQuickStartMessage;
constexpr SInt32 kPresentQuickStartCode = 699642;

// Asks for the front movie to be presented full screen on a later turn of the event loop (quick
// start for kPresentQuickStartCode), or, when the Desktop holds "FLAGS/<NEW MOVIES>", posts a
// request on the link between running copies instead.
void EVENT_SEND__Present_Front_Movie(SInt32 code);
