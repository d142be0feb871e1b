// The preferences folder and the small settings files the older code keeps there. The folder is
// the program's preferences folder (platform::preferencesFolder(): made 0700 when missing, never
// widened). Value lists are XML property lists with a dictionary of key to integer, rewritten whole
// through a fresh file renamed over the old one; a list that cannot be read counts as empty.
// Every file here is written whole to a fresh file that is then renamed over the old one, so an
// interrupted write leaves the previous file. Files are read field by field with the bounded
// readers of core/text/text_file_primitives.h (a number field ends at TAB, CR or LF, at most 99
// bytes); a file over kPreferencesFileMaxBytes is not read.
// Nothing here shows anything to the user. Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/memory.h"
#include "platform/cf/types.h"
#include "core/text/text_file_primitives.h"

#include <functional>
#include <string>

inline constexpr SInt64 kPreferencesFileMaxBytes = 16L * 1024 * 1024;
// Field terminators of the text files.
inline constexpr SInt32 kFieldTab = 9;
inline constexpr SInt32 kFieldCR = 13;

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

// Opens the named file for reading: 0 and the open file; fnfErr when it is missing, -1 when the
// name is refused or the file is over kPreferencesFileMaxBytes, else the open's code.
[[nodiscard]] OSErr APPLICATION_PREFERENCES___Open_File(CFStringRef name, FSIORefNum& file);
// Writes what fill writes (into an open file held in memory) as the named file, whole: true when
// the new file replaced the old one, false (old file untouched, the failure logged) on any failure,
// a failed write of fill included (the file keeps it: see FS_Close_File).
bool APPLICATION_PREFERENCES___Write_File_Whole(CFStringRef name, const std::function<void(FSIORefNum file)>& fill);

// Number lists: the count integers, each followed by CR. Saving returns 0 (also when nothing could
// be written). Loading: -1 when the file is missing; otherwise reads the values in order, stopping
// at the first one that cannot be read in full (its code is returned; the values before it are
// stored, that one is not); 0 after a complete read.
SInt32 APPLICATION_PREFERENCES__Simple_Save__DEP(CFStringRef name, const long* values, SInt32 count);
SInt32 APPLICATION_PREFERENCES__Simple_LOAD__DEP(CFStringRef name, long* values, SInt32 count);

// A memory block with a value: the value CR, the size CR, then the block's bytes. 1 when written,
// 0 when the file could not be written.
SInt32 Save_Handle_data_and_Handle_Size_in_Preferences_as(CFStringRef name, Handle block, long value);
// Sets size to 0; 0 when the name is refused or the file is missing, 1 when it cannot be opened.
// Otherwise makes a new zero-filled block of size + 5 bytes holding the size bytes read (size:
// how many were read) and returns 0. A size that is negative or larger than the rest of the file
// makes no block and returns 1. The caller owns the block.
SInt32 Read_Handle_data_and_Handle_Size_in_Preferences(CFStringRef name, Handle& block, long& size);

// Whole texts in the multibyte form (core/text/multibyte_fields.h), with no terminator. Reading
// does nothing (0) for an empty or null name or when text is already set; otherwise text becomes a
// new string the caller releases, or stays null with the open's code.
SInt32 APPLICATION_PREFERENCES___Read_cfMut__707(CFStringRef name, CFMutableStringRef& text);
// Nothing for an empty or null name or a null text. 0.
SInt32 APPLICATION_PREFERENCES___Write_cfMut__707(CFStringRef name, CFStringRef text);
