// Free file names found by counting an index in brackets: "Game.mov" taken becomes "Game (2).mov",
// then "Game (3).mov" (the index rule of FILE__file_name__replace_index_inside_brackets_with_count).
// An item counts as taken whatever it is, a dangling symbolic link included. Main thread.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"

// The highest index tried.
inline constexpr SInt32 kLastUniqueNameIndex = 19999;

// *urlText (a file URL string, changed in place; only its last component takes the index) becomes
// the first free name and *index the index
// used (0 when the first was free). When every index up to 19999 is taken, or the name cannot
// take an index, the string is left at the last name tried and *index is 20000. -1 without a
// string, else 0.
SInt32 FILE__Get_UNIQUE_file_name_by_changing_INDEX_if_file_already_exists__905(CFMutableStringRef urlText, SInt32* index);

// name (changed in place) becomes the first name free in the folder (a POSIX path). Nothing is
// done for an empty folder path or a null name; -1 when the folder does not exist. 0 otherwise.
SInt32 FILE__Get_UNIQUE_file_name_by_changing_INDEX_if_file_already_exists__1009(CFStringRef folder, CFMutableStringRef name);
