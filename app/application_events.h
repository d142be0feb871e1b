// The application's own events and the state of the event being handled.
//
// Create_QmEV_Event posts an event of the application's own kind with a text to the main event
// queue; a later turn of the event loop hands it to its handler: kind 24 closes and kind 26
// redraws the window named in the text (WINDOW__Close_Window_using_CFString,
// WINDOW__Redraw_NSWindow_using_CFString). The handlers that the event loop runs set g_EventRef
// and the mouse-button and double-click state below while they handle an event. Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/types.h"

enum : SInt32 {
    kQmEV_Close_Window = 24,
    kQmEV_Redraw_Window = 26,
};

// Posts the event; the text is kept until the event is handled. -1 without a text, else 0.
SInt32 Create_QmEV_Event(SInt32 kind, CFStringRef text);

// The Carbon event being handled, or null outside event handlers.
extern EventRef g_EventRef;
// The mouse button of the current click (2 for the secondary button).
extern UInt16 gEvRef_MOUSE_BUTTON_CLICKED;
// Double-click state: the flag, and the place and time of the last click.
extern UInt8 gDoubleClickFlag;
extern Point g_lastWhere_clicked;
extern UInt32 g_lastWhen_clicked;
