// A message for a code button that arrives as a 'QmCh' event (ui/dialogs/dialog_helpers.h) of kind 16: the
// text 'MESS' becomes the output of the button named 'BUTT', in the code window titled 'WIND' or,
// without one, in the front code window. Main thread.
#pragma once

#include "platform/toolbox/events.h"

enum : UInt32 { kQmChScript_update_button = 16 };

enum : EventParamName {
    kEventParamQmChMessage = 0x4D455353,   // 'MESS', typeCFStringRef
    kEventParamQmChButton = 0x42555454,    // 'BUTT', typeCFStringRef
    kEventParamQmChWindow = 0x57494E44,    // 'WIND', typeCFStringRef, optional
};

// Whether the event is a button message; one without a message or a button name is reported on
// standard error and taken all the same. The message reaches the buttons through the installed
// code windows (script_code_windows.h).
bool SCRIPT__handle_QmCh_event(EventRef event);
