// The end-user agreement: shown at start-up until the user accepts it with "do not show at
// start-up" ticked, and on request from its menu command, in its own window
// (app/agreement_window.h). The setting is stored as "do_not_show_fenwyJune2017_license_at_startup"
// (1 or 0) in "End_user_Agreement_v2.plist" of the preferences folder. The text is the bundle
// resource "LarkfieldbyFenwyEULA_revJune2017.txt" (plain text, at most 1 MB). Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"

// Schedules the check-and-show on the main queue and returns at once; while a window is on screen
// that has not painted yet (the About window at start-up), after that window's first paint. With
// showAlways 0 nothing is shown when the stored setting is 1.
void End_User_Agreement_Dialog__v2_1005(SInt32 showAlways);
CFStringRef EULA_Accept_Agreement_Key();

// The stored setting; -1 when it cannot be read.
long EULA_Stored_Setting();
void EULA_Store_Setting(long value);
// New string: the agreement text, or "End User Agreement was not loaded..." without the resource.
CFStringRef EULA_Copy_Agreement_Text();

// A deterministic checksum of the text's UTF-16 code units (64-bit FNV-1a); 0 for a null text.
SInt64 NSString__Get_Check_Sum(CFStringRef text);
// The checksum of the agreement text that this build ships.
SInt64 EULA_Shipped_Text_Check_Sum();
// The setting for the agreement window's do-not-show box, given the text the window shows: the
// stored setting (0 when it cannot be read) when the text is the shipped one; otherwise the user
// is told "The end user agreement file has been modified!", 0 is stored and 0 answered, so the
// agreement shows again at the next start.
SInt32 EULA_Setting_for_Agreement_Text(CFStringRef text);
