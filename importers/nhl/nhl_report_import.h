// The NHL play-by-play and shift paste commands: a small window asks whether the game goes into one
// timeline or one per period (the shift window also sets the colour of the player rows); its OK
// reads the clipboard, cleans it, cuts it into events or shift rows and writes them into timeline
// windows. A paste with at most one event or row in the tab-separated form goes to the
// fixed-column reader. One window at a time. Main thread only.
#pragma once

#include "platform/appkit/views/view.h"
#include "platform/cf/types.h"

class NSWindow;
class generic_IMPORT_class;

// Import > Other > "Paste NHL play by play web stats..." and "Paste NHL shift web stats...": show
// the window. 0.
SInt32 NHL_Get_User_Input__1_Or_Many_Timelines();
SInt32 NHL_Shift_Get_User_Input__1_Or_Many_Timelines();
// The clipboard into timelines with the current settings: 0, or the non-zero result of the
// cleaning or of the single-timeline copy.
SInt32 NHL_Play_By_Play__Import();
SInt32 NHL_Shft__Import();
// The list into the period timelines (as the fixed-column reader writes them): -1 for a null list.
SInt32 NHL_PLAY_by_PLAY_Paste_Stats__copy_Instances_into_3_Timelines(generic_IMPORT_class* list);

// The row colour of the shift import from the preferences (59110 for a missing component), and its
// storing there.
void NHL_IMPORT__Read_Row_Colour();
void NHL_IMPORT__Store_Row_Colour();

// The shown window, null when none; its controls: 'radi' 1 and 2 (one timeline, one per period),
// 'well' 0 (the shift window's colour well).
NSWindow* g_NHL_Number_Of_Timelines__Window();
NSView* NHL_Timelines_Window_View(OSType signature, SInt32 id);
// A command of the window ('ok  ', 'not!'): noErr when handled, eventNotHandledErr otherwise.
[[nodiscard]] OSStatus NHL_Timelines_WindowEventHandler(OSType command);
