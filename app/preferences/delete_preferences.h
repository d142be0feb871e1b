// "Delete all preferences...": returns the program to a first start. After the analyst confirms,
// the program's preferences folder is emptied, its user defaults removed and the program quits
// without writing its preferences again. Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"

// Deletes the file of that exact name from the user's configuration folder (the folder that holds
// the program's preferences folder), when it is there.
void KQDeletePreferenceFile(CFStringRef name);
// When the text is longer than 9 characters: removes every item of the user's configuration folder
// whose name is longer than 10 characters and contains the text, ignoring case; folders go with
// their contents. Failures are skipped.
void KQDeletePreferenceFileContaining(CFStringRef text);
// The deleting steps: every file and empty folder of the preferences folder (a folder still
// holding items stays), the program's items in the configuration folder and every user default.
void Delete_all_preference_files();
// The menu command: stops the start window from opening by itself and asks; then closes the
// document windows with their save questions (with "Please close all windows." it stops when one
// stays open), deletes, tells the analyst and quits 0.8 s later without saving any preference. 0.
SInt32 DoMenu_Delete_all_preferences();
