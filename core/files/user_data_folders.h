// The program's movie data folder in a well-known folder, subfolders of its user data folder, the
// application bundle, permissions, classic type and creator codes, and items by name. The well-known
// folders are named by classic folder type: 'sdat' (the shared user data folder: here the user's
// data folder, $XDG_DATA_HOME) and 'docs' (Documents). Giving everyone access widens an item's
// permissions only as far as the user's umask allows (core/scripts_urls.h). Main thread.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/url.h"
#include "platform/toolbox/files.h"

#include <string>

inline constexpr OSType kSharedUserDataFolderType = 0x73646174;   // 'sdat'

// *folder = "QuillMatch Movie Data" in the well-known folder of the type, made when missing, with
// everyone's access. 0, or the error of finding the location or making the folder.
[[nodiscard]] OSErr Create_or_Get_QUILLMATCH_User_Data_folder_in_location__y701(FSRef* folder, OSType location);
// The same with the given name: -1 for a null name, -2 for one under 2 characters.
[[nodiscard]] OSErr Create_or_Get_QUILLMATCH_User_Data_folder_in_location__807(FSRef* folder, OSType location, CFStringRef name);
// The movie data folder of the shared user data folder as an FSSpec of the folder itself (its
// volume, its folder id, its name): 0 when it exists, else the status of making it.
[[nodiscard]] OSErr Create_or_Get_QUILLMATCH_User_Data_folder_in_SHARED_USER_FOLDER__DEP(FSSpec* folder);

// The program's user data folder, "QuillMatch User Data": it is kept in the user's own data folder,
// where no other user may write, and made when missing with the user's own permissions (never
// opened to everyone). *location then names a file inside it: the folder's volume and id, and the
// folder's name as its name, for the caller to replace. 0, or the error of finding or making it.
[[nodiscard]] OSErr Create_or_Get_QUILLMATCH_User_Data_folder_on_Main_Volume(FSSpec* location);
// The path of that folder, else of the movie data folder of the shared user data folder; empty
// when neither can be had.
std::string QUILLMATCH__User_Data_Folder_Path();

// The application bundle: the folder that holds the program's resource folder. 0; -1 without a
// main bundle or resource folder; -2 when no reference can be made. The FSSpec form clears *spec
// first and gives 0, a file-system status, or -2.
SInt32 Get_Application_Bundle_FSRef(FSRef* bundle);
SInt32 Get_Application_Bundle_FSSpec(FSSpec* bundle);

// Everyone's access: 0; -1 when the item does not exist; else the result of widening.
SInt32 MakeWritableByAll_(const FSSpec* file);
SInt32 Set_File_Permissions_using_PREFERENCES(const FSSpec* file);
SInt32 Set_File_Permissions_using_PREFERENCES(const FSRef* file);
// Sets the read, write and execute bits of each class whose value is not -1 (owner, group,
// others), ORs the value itself into the mode, and keeps within the user's umask. The status.
[[nodiscard]] OSErr Set_File_Permissions(const FSRef* file, SInt32 owner, SInt32 group, SInt32 others);
[[nodiscard]] OSErr Set_File_Permissions(const FSSpec* file, SInt32 owner, SInt32 group, SInt32 others);

// The classic type and creator (0 first, and 0 for an item without them). 0 or the status.
[[nodiscard]] OSErr FILE__Get_FileType_and_Creator(const FSRef* file, OSType* type, OSType* creator);
// The classic type of the file the URL names; 0 when it has none or cannot be read.
OSType FILE__File_Type(CFURLRef url);
// Whether an item of the name lies in the folder; *item (cleared first) then names it. False for a
// null name.
bool FILE__Does_File_or_Folder_Exist(const FSRef* folder, CFStringRef name, FSRef* item);
// *name = a new string with the item's name (a non-null *name on entry is logged and replaced).
// 0 or the status.
[[nodiscard]] OSErr FILE__Create_CFString_File_Name_form_FSRef(const FSRef* file, CFStringRef* name);
