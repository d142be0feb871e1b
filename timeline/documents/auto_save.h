// Auto-save of the front timeline: with the preference "auto_save_timeline_data" (pane "Timeline")
// on, the front timeline window is saved to its file without asking once its instances changed,
// the user has paused for 2 s and 15 s have passed since the last auto-save. A timeline that has
// never been saved, is being filled by a reader, was opened only to be searched or was read only
// in part from its file is never auto-saved. Main thread.
#pragma once

#include "platform/cf/types.h"

// One check; force skips the waiting rules and the change test. lastUserEventSecs: the clock
// (Secs) at the user's last real event. 0.
SInt32 Do_Time_Line_Windows_Auto_Save(long force, double lastUserEventSecs);
SInt32 Do_Time_Line_Windows_Auto_Save(long force);
// Saves at once every timeline window's timeline that has unsaved changes and may be auto-saved,
// with the preference on: for an end of the program that cannot wait or ask. 0.
SInt32 Auto_Save_Every_Changed_Timeline();

// Tests: forgets the last auto-save.
void Reset_Auto_Save_Time();
