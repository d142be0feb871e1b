// Folders found by their role: the program's user data folder "RavelStone User Data" in the user's
// documents folder, its temporary folders "temporary files" and "iTunes temporary files", and the
// user's desktop. Missing folders are made on the
// way, with the user's umask. Any thread.
#pragma once

#include "platform/cf/url.h"
#include "platform/toolbox/files.h"

// The path of subfolder inside folder inside the user's documents folder, both made when missing;
// autoreleased; null when a name is null or the folders cannot be made.
NSString* FILE__Get_path_to_Documents_SubFolder__1103(CFStringRef folder, CFStringRef subfolder);
// The same for the named subfolder of the user data folder "RavelStone User Data".
NSString* FILE__Get_path_to_QuillMatch_USER_Documents_SubFolder__1103(CFStringRef subfolder);
// *out (cleared first) = the temporary folder "temporary files" of the user data folder, made when
// missing; a zero reference when it cannot be made. Always 0.
SInt32 FILE__Get_or_Create_Application_TEMPORARY_file_directory__809(FSRef* out);
// The same for the media library's temporary folder "iTunes temporary files".
SInt32 FILE__Get_or_Create_Application_Temporary_ITUNES_directory__809(FSRef* out);
// The file URL of the user's desktop folder, autoreleased; null when there is none.
NSURL* FILE__Desktop_NSURL();

// The file of that name in the named folder of the application bundle's contents (the folder that
// holds the resource folder; names compared without regard to case and diacritical marks): 0 with
// *file set; -3 without a bundle, -5 when the contents cannot be listed, -999 without such a
// folder, -998 without such a file. *file is cleared first.
SInt32 Get_FSSpec_for_file_inside_Folder_inside_Application(ConstStr255Param folder, ConstStr255Param name, FSSpec* file);
// 1 when the file lies in the bundle's "Resources" folder, else 0.
SInt32 Does_File_Exist_in_Applications_RESOURCE_Folder(ConstStr255Param name);
