// The reader of the tab-separated edit list that the program exports: start time, end time, row
// name, instance number, label count and labels per line, after one line of column titles. The
// file is read as UTF-8, UTF-16, Mac Roman or ASCII, whichever first decodes to a text holding
// "start time". Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/windows/window.h"
#include "platform/cf/types.h"

#include <cstddef>
#include <string>

class Time_Line__;

// Import > Other > "Excel Edit List...": a file chosen with the prompt "Import edit list" is read
// into the front or a new timeline window (asked when one is in front).
void IMPORT___Data_or_Edit_LIST();
// 0, or 1 when refused, cancelled or when no window could be made.
SInt32 Open_and_Import_EDIT_LIST_File_v2(const std::string& path);
// The text into the window's timeline: -1 for a null text, -2 for an empty one, else 0 (also when
// the window has no timeline). Reading stops at the first line that cannot be read.
SInt32 IMPORT___Edit_List_into_Timline_from_CFString_y703(WindowRef window, CFStringRef text);
// The lines of the text into the timeline, which is then sorted and fitted to its instances.
void EDIT_LIST__Read_into_Timeline(Time_Line__& timeline, CFStringRef text);
// Whether the lines of the text stay within the rows, instances and labels one import may add
// (kMaximumImportedRows and its kin), counted as EDIT_LIST__Read_into_Timeline reads them.
bool EDIT_LIST__Within_Bounds(CFStringRef text);
// Sorts and merges every row, sets the movie-less length to the latest instance end, shows it all
// from 0 and redraws.
void EDIT_LIST__Fit_Timeline_to_Instances(Time_Line__& timeline);
// The largest edit list file read.
inline constexpr std::size_t kMaximumEditListTextBytes = std::size_t{256} << 20;

// The file's text in the first encoding that decodes it to a text holding "start time"; null when
// none does, or the file cannot be read or holds more than kMaximumEditListTextBytes.
CFRef<CFStringRef> EDIT_LIST_File_v2__Read_Text(const std::string& path);
