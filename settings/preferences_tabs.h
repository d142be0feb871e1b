// The tabs of the older preferences window, except the overlay and drawing values: which store
// value or mirror key each control edits, what it shows at opening, what a change does at once,
// what OK reads and what each tab's defaults set. Every routine finds its controls in the window
// given (a missing control is reported and skipped). Main thread only.
#pragma once

#include "platform/appkit/views/window.h"
#include "settings/preferences_controls.h"

// The check boxes that store their value at once (and write their mirror): true when the control
// is one of them and was stored.
bool Preferences_Checkbox_Hit(NSWindow* window, PreferencesControlID id);
// Every such check box shows its stored value again.
void Preferences_Show_Stored_Checkboxes(NSWindow* window);

// The General, Labels, Movies and Recording controls at opening.
void Preferences_Tabs_Fill_Controls(NSWindow* window);
// A `genc` control changed: stored at once.
void Preferences_General_Changed(NSWindow* window, SInt32 number);
// The `GMOV` command: `GMOV` 8, 9 and 10 stored with their mirrors.
void Preferences_Movies_Switches_Changed(NSWindow* window);
// The `PREC` command of `PREC` 5: the capture type.
void Preferences_Recording_Changed(NSWindow* window, SInt32 number);
// OK: `genc` 7, `MOVT` 0 and 1, then `genc` 8, 1, 3, 4, 5, 6, 9, 10.
void Preferences_Tabs_Read_On_OK_Before_Overlay(NSWindow* window);
// OK: `LABE` 4.
void Preferences_Tabs_Read_On_OK_After_Overlay(NSWindow* window);

// The defaults of the tabs: General sets the controls only; the others store and show.
SInt32 General_Preferences_Reset_Default_Values(NSWindow* window);
SInt32 preferences_Window__set_default_value__labels();
SInt32 preferences_Window__set_default_value__windows();
SInt32 preferences_Window__set_default_value__movies();
SInt32 preferences_Window__set_default_value__network();

// The share edit list folder and the quick recording folder (URL texts); empty when none.
extern CFStringRef g_PREFERENCE_LABELS__Directory_for_timeline_share_edit_list;
extern CFStringRef g_PREFERENCE_RECORDING__Directory_for_quick_record;
void Preferences_Set_Share_Folder(CFStringRef folder);
// The folder choosers of `LABE` 1 and `PREC` 3: a chosen folder becomes the folder, its
// application preference of the same name and the text of `LABE` 2 (`PREC` 2); a cancelled
// chooser changes nothing. 1.
SInt32 select_Directory_For_Timeline_Edit_List_Window(NSWindow* window);
SInt32 select_Directory_Quickstart_Recording(NSWindow* window);
