// The application's own events and the state of the event being handled.
//
// Create_QmEV_Event posts an event of the application's own kind with a text to the main event
// queue; a later turn of the event loop hands it to its handler: kind 16 handles a change of the
// available window bounds (app/application_event_handlers.h), kind 24 closes and kind 26
// redraws the window named in the text (WINDOW__Close_Window_using_CFString,
// WINDOW__Redraw_NSWindow_using_CFString), kind 32 presents the front movie full screen. The handlers that the event loop runs set g_EventRef
// and the mouse-button and double-click state (core/input_state.h) while they handle an event.
// Main thread only.
#pragma once

#include "core/input_state.h"
#include "core/window_calls.h"
#include "platform/cf/string.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"

// Posts the event; the text is kept until the event is handled. -1 without a text, else 0.
SInt32 Create_QmEV_Event(SInt32 kind, CFStringRef text);

// The text of a quick-start presentation request and the code that asks for one.
extern const CFStringRef KQQuickStartMessage;
constexpr SInt32 kPresentQuickStartCode = 699642;

// Asks for the front movie to be presented full screen on a later turn of the event loop (quick
// start for kPresentQuickStartCode), or, when the Desktop holds "FLAGS/<NEW MOVIES>", posts a
// request on the link between running copies instead.
void EVENT_SEND__Present_Front_Movie(SInt32 code);
