// The standard preferences file "Standard preferences 9" of the preferences folder and the older,
// program-wide settings it keeps (app/preferences/preference_flags.h). Start-up resets every setting to its
// default and then reads the file; termination writes it. The file is single-byte text of fields,
// each ended by TAB or CR: a header ("Preferences", "2.00"), then one line per setting in a fixed
// order, numbers as fixed-point decimal text, on/off settings as 1 or 0, most lines followed by a
// fixed comment, and an "<Instances Adjustments>" section. Reading takes back each line by its
// rule: a field that cannot be read in full stops reading and leaves that setting unchanged, stores
// what was read, or sets the line's fallback; text that is not a number reads as 0. The file is written whole to a fresh file renamed over the
// old one. Nothing is shown to the user. Main thread only.
#pragma once

#include "app/preferences/preference_flags.h"
#include "platform/cf/types.h"

// The display defaults (also the first step of reading).
void Reset_PREFERENCES_in_DIALOG_to_Defaults();
// Font type 1024, frequency output all rows and not to Excel, lead and lag 10 s, quarter 0, merging
// on, font size 5, loop off.
void Reset_NON_DIALOG_PREFERENCES_to_defaults();
// Both, the display defaults first.
void Reset_ALL_PREFERENCES_to_defaults();
// Applies the display defaults, then reads the file: 1 when there is none, else 0.
SInt32 Read_Standard_Preferences_File();
// Writes the file: 1 when written, 0 when it could not be (the old file then stays).
SInt32 Save_Standard_Preferences_File();
