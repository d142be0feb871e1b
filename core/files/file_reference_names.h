// Names, equality and order of file references: the long name of a referenced item in its forms,
// the parent of a reference, the folder and name of a file URL string, and two conversions of
// file URLs. Results are statuses, none or 0; nothing is shown. Create and Copy results belong to
// the caller. No state: any thread.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/url.h"
#include "platform/toolbox/files.h"

// The item's name as the catalogue keeps it: the file-system status.
[[nodiscard]] OSErr FILE__LONG_FILE_NAMES___Get_long_file_Name_from_FSRef(const FSRef* ref, HFSUniStr255* name);
// A new string of the long name, or null.
CFStringRef FILE__Create_CFStringRef_from_fsRef(const FSRef* ref);
// A new string of the display name (the long name here) or, without the flag, the long name; null
// on failure.
CFStringRef FILE__Create_File_Name_form_FSRef(const FSRef* ref, SInt32 display);
// out = the long name as a byte string (empty when it cannot be read). 0.
SInt32 FILE__Get_pStr_File_Name_form_FSRef(const FSRef* ref, StringPtr out);
// parent = the folder holding the item, cleared for a volume's root folder: the status of the
// catalogue read.
[[nodiscard]] OSErr FILE__Get_Parent(const FSRef* ref, FSRef* parent);
// parent cleared; for a URL string, *name = a new mutable copy of its last component and parent
// the reference of its folder. 0, -1 when that folder does not exist; 0 with nothing filled in
// for a string that is not a URL.
SInt32 FILE__Get_FSRef_Parent_and_file_name_from_full_cf_PATH__906(CFStringRef urlString, FSRef* parent,
                                                                  CFMutableStringRef* name);
// 1 when the 80 bytes are equal, else 0.
SInt32 Equal_FSRefs(const FSRef* a, const FSRef* b);
// 1 when volume, parent folder id and name (case and marks counted) are equal, else 0.
SInt32 Equal_FSSpec(const FSSpec* a, const FSSpec* b);
// -1, 0 or 1: the items' file URL strings compared case-sensitively; one without a URL string
// comes first, two without are equal.
SInt32 FILE__Compare_order_of_FSRefs(const FSRef* a, const FSRef* b);
// 1 when a file or folder exists at the URL's path, else 0 (also for null).
SInt32 FILE__Does_File_or_Folder_Exist_NSURL(CFURLRef url);
// A new copy of the URL's string, or null.
CFStringRef FILE__CFURLCreateString_from_NSURL(CFURLRef url);
