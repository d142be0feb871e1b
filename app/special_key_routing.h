// Small routing rules of the key dispatch: Option with the up or down arrow steps the coding mode
// of the legacy code windows, and a Tab given while a movie plays full screen goes to the timeline
// that stands in front of the other movie windows. Main thread only.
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
