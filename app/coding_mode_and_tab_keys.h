// Two keys the key dispatch sends somewhere of their own: Option-up and Option-down step the coding
// mode of the legacy code windows, and Tab during a full-screen movie goes to the front timeline
// when no other movie window is above it. Main thread only.
#pragma once

#include "platform/cf/types.h"

class NSWindow;

// With Option held in a legacy code window that has the keys, the down arrow (character 31) steps
// its mode forwards (coding, labelling, editing, coding) and the up arrow (30) backwards, for all
// legacy code windows; pending events are then handled. 1 when it acted, else 0.
SInt32 Handle_Start_Stop_CODE_MODE_for_CIW_with_Option_Key(UInt8 character);
// While a full-screen movie shows: walking the windows front to back, the first timeline window,
// unless another movie display window or an instance edit movie window comes first. Else null.
NSWindow* KQGetNewWindowForKeyStrokeIfTabbingAndFullScreemMovie();
