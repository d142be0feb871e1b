// The preferences folder and the small settings files the older code keeps there. The folder is
// the program's preferences folder (platform::preferencesFolder(): made 0700 when missing, never
// widened). Value lists are XML property lists with a dictionary of key to integer, rewritten whole
// through a fresh file renamed over the old one; a list that cannot be read counts as empty.
// Nothing here shows anything to the user. Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/types.h"

#include <string>

// The path of the named file in the folder; "" when the folder cannot be had or the name is empty
// or not a plain file name (a name holding "/" or equal to "." or "..").
std::string APPLICATION_PREFERENCES___Path_for_Name(CFStringRef name);
// 1 when the named file exists in the folder, else 0.
SInt32 APPLICATION_PREFERENCES___Does_File_Exist__DEP(CFStringRef name);
// Deletes the named file from the folder when it is there; 0.
SInt32 APPLICATION_PREFERENCES___Delete_File(CFStringRef name);
// Sets the key of the named value list to the number, keeping its other keys; 0, or -1 when the
// file could not be written.
SInt32 APPLICATION_PREFERENCES___PLIST__Set_value_for_Name_and_Key(CFStringRef name, CFStringRef key, long value);
// 0 and the value when the named value list holds the key as a number, else -1 (value untouched).
SInt32 APPLICATION_PREFERENCES___PLIST__Get_Value_for_Name_and_Key(CFStringRef name, CFStringRef key, long& value);
