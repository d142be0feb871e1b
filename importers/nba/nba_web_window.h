// The lead and lag window of the play-by-play paste: the lead ('text' 0) and lag ('text' 1) fields,
// which take digits only, the check box of the revised-time adjustment ('chek' 1), and the
// commands 'ok  ' (store the settings and import the clipboard) and 'not!' (close). One window at
// a time. Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/toolbox/windows/controls.h"
#include "platform/cf/types.h"

class NSWindow;

// Shows the window with the stored settings: 0, or the failing status (with its message).
SInt32 NBA_Play_By_Play__Display_lead_lag_window();
// The shown window, null when none.
NSWindow* NBA_Play_By_Play__Lead_Lag_Window();
// Its control of the id (NSTextField or NSButton), null when none.
NSControl* NBA_Play_By_Play__Lead_Lag_Control(ControlID id);
// A command of the window ('ok  ', 'not!'): noErr when handled, eventNotHandledErr otherwise.
[[nodiscard]] OSStatus NBA_Play_By_Play_WindowEventHandler(OSType command);
