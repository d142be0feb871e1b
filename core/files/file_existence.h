// Whether an item exists or is a folder, in every form that names files; creation of folders;
// dates, sizes, and one value of a property-list file. Tests answer 1 or 0 and read every failure
// as 0; operations return 0 or a negative code (the platform's, a file error code of the Cocoa
// domain, or -1). Created folders get the permissions that the user's umask allows. No state:
// any thread.
#pragma once

#include "platform/cf/url.h"
#include "platform/toolbox/files.h"

// Existence.
// The item's catalog information can be read; 0 for a zero reference. The two names are one test.
SInt32 FILE__Does_File_or_Folder_Exist_FSRef(const FSRef* ref);
SInt32 Does_File_or_Folder_Exist(const FSRef* ref);
// A POSIX path (Cocoa string) that gives a reference; 0 for nil.
SInt32 FILE__Does_File_or_Folder_Exist(NSString* posixPath);
// A file URL string (Core Foundation) that gives a reference; 0 for null or empty.
SInt32 FILE__Does_File_or_Folder_Exist(CFStringRef urlString);
// A mutable string could be either of the two above: callers say which with a cast.
SInt32 FILE__Does_File_or_Folder_Exist(NSMutableString*) = delete;
// A POSIX path that exists (symbolic links followed); 0 for nil.
SInt32 FILE__Does_File_or_Folder_Exist__NSString(CFStringRef posixPath);
// The folder's URL with name appended as one component ("/" in name descends); 0 for a null name
// or a folder without URL.
SInt32 FILE__Does_File_or_Folder_Exist(const FSRef* folder, CFStringRef name);
// The previous test in the user's desktop folder; 0 for a null or empty name or no desktop folder.
SInt32 FILE__Does_Desktop_File_Exist(CFStringRef name);
// One rule under three names: 0 for an empty FSSpec (volume 0, parent 0, no name),
// otherwise 1 when the platform can make the FSSpec without error.
SInt32 Does_File_Exist(const FSSpec* fss);
SInt32 Does_File_or_Folder_Exist(const FSSpec* fss);
SInt32 Does_File_or_Folder_Exist_v2(const FSSpec* fss);
// 1 and the FSSpec of the first folder in folder whose name equals name ignoring case and
// diacritical marks (files of that name are skipped); 0 and an empty FSSpec otherwise.
SInt32 Does_A_Folder_with_Name_Exist_Inside_Folder(const FSSpec* folder, ConstStr255Param name, FSSpec* found);
// Same volume, parent and name (exact bytes); nothing is looked up on disk.
SInt32 Are_FSSpec_Same(const FSSpec* a, const FSSpec* b);

// Folders and locks.
SInt32 Is_FSSpec_A_Folder(const FSSpec* fss);
SInt32 Is_File_Locked(const FSSpec* fss);
SInt32 FILE__Is_a_Folder(CFURLRef url);

// Folder creation.
// Creates the folder and every missing folder above it, then widens its permissions as far as the
// umask allows (whether or not the creation worked). 0 (also for an existing folder), -1 for nil,
// or a file error code of the Cocoa domain.
SInt32 FILE__Create_Folder__NSString(CFStringRef posixPath);
SInt32 FILE__Create_Folder(CFURLRef url);
// New folder in parent; out (cleared first) receives it. The platform's result: -48 when an item
// of that name exists.
SInt32 FILE__Create_Folder(const FSRef* parent, const HFSUniStr255& name, FSRef* out);
SInt32 FILE__Create_Folder(const FSRef* parent, CFStringRef name, FSRef* out);
// The item of that name in parent (whatever its kind), or a new folder of that name.
SInt32 FILE__Get_or_Create_Folder_inside_Direcotry(const FSRef* parent, CFStringRef name, FSRef* out);

// Dates and sizes; 0 when unreadable.
// Low 32 bits of the content modification date in seconds since 1 January 1904 UTC.
UInt32 FILE__Get_Modification_Date__Low_seconds(const FSRef* ref);
// Seconds since 1 January 1970 (symbolic links not followed).
double FILE__modification__get_file_modification_date_in_secs_since_1970(CFStringRef posixPath);
double FILE__modification__get_content_modification_date_in_secs_since_1970(CFURLRef url);
// Size in bytes of a file (0 for folders).
SInt64 FILE__get_Size(CFURLRef url);
// Data and resource fork lengths (the resource fork is always empty), pinned to 2^31-1. The
// platform's result; the outputs are untouched on failure (notAFileErr for a folder).
SInt32 GetFileSize(const FSSpec* fss, SInt32* dataLength, SInt32* resourceLength);

// The integer value of key in the property-list dictionary fileName (a relative URL) of folder.
// 0 when stored; -1 (value untouched) when the folder has no URL, the file is not a readable
// dictionary, or the key is absent or not a number.
SInt32 PLIST__Get_value_for_Name_and_Key(const FSRef* folder, CFStringRef fileName, CFStringRef key, SInt32* value);
