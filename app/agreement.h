// The end-user agreement: shown at start-up until the user accepts it with "do not show at
// start-up" ticked, and on request from its menu command, in its own window
// (app/agreement_window.h). The setting is stored as "do_not_show_fenwyJune2017_license_at_startup"
// (1 or 0) in "End_user_Agreement_v2.plist" of the preferences folder. The text is the bundle
// resource "LarkfieldbyFenwyEULA_revJune2017.txt" (plain text, at most 1 MB). Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/types.h"

// Schedules the check-and-show on the main queue and returns at once. With showAlways 0 nothing is
// shown when the stored setting is 1.
void End_User_Agreement_Dialog__v2_1005(SInt32 showAlways);
CFStringRef EULA_Accept_Agreement_Key();

// The stored setting; -1 when it cannot be read.
long EULA_Stored_Setting();
void EULA_Store_Setting(long value);
// New string: the agreement text, or "End User Agreement was not loaded..." without the resource.
CFStringRef EULA_Copy_Agreement_Text();
