// The folders of packages and their neighbours: emptying a package folder (only a folder with a
// package name is emptied, item by item, links removed as themselves and never followed; the folder
// itself stays for the caller to remove), opening a package's contents to every user, creating
// package and support folders, and the type and creator codes of files. "Readable and writable by
// everyone" is as far as the user's umask allows; symbolic links inside a folder are passed over,
// never followed. Main thread.
#pragma once

#include "platform/toolbox/files.h"
#include "platform/cf/types.h"

#include <ctime>
#include <string>
#include <vector>

// Passes over the folder delete its files and, emptied first, its folders, until a pass finds
// nothing left, a deletion fails or the user holds Escape. A folder without a package name is left
// whole after a warning (-1); a failed deletion is told with the folder's name and the error (-47
// when busy, -36 otherwise) and answered with that error. 0 when emptied; -1 without a folder.
SInt32 Delete_FOLDER_contents(const FSRef* folder);

// Opens the folder to everyone, then its items one at a time (a folder's own contents first); a
// failed change ends the walk unreported. The error when the folder cannot be read, else 0.
SInt32 MakeWritableByAll_Including_Contents(const FSRef* folder);
// -1 when the item is not one of the program's packages. Otherwise opens every item inside to
// everyone (a folder after its contents; the walk ends at the first failure), then the package
// folder itself, and answers that last result (0, or -1 when it failed).
SInt32 Set_All_CONTENTS_File_Permissions_using_PREFERENCES_except_top_level_movie_Reference(const FSRef* package);

// The folder of a database export: named as the location, with "." and the movie package extension
// added when add_extension is set. On success the location points inside the new folder (its name
// without the extension), the folder is opened to everyone and the result is 0; on failure
// "Could not create movie folder." is shown and the result is 1.
SInt32 Create_Movie_Package_Folder(FSSpec* location, SInt32 add_extension);
// A support folder at the location, with its custom-icon flag set (a failure only noted on the
// console), opened to everyone and holding the three empty marker files of
// Support_Folder_Marker_Names (local time); the location then points inside it. 0; 1 when the
// folder cannot be made (no message) or the last marker cannot ("Could not set volume."). The
// _CONST form leaves the caller's location as it was.
SInt32 Create_Folder_with_hidden_files(FSSpec* location);
SInt32 Create_Folder_with_hidden_files_CONST(const FSSpec* location);
// The folder the location names, with its custom-icon flag set and opened to everyone; the location
// then points inside it. 1 when the folder cannot be made (a console note) or its flag cannot be set
// ("Could not set volume."; a file system without the flag counts as set), else 0.
SInt32 Create_Folder(FSSpec* location);

// The file's type code; 0 when the file does not exist or has none.
OSType Get_File_Type_from_FSSpec(const FSSpec* file);
// Sets the creator and type codes, reading them back, up to 20 times until both hold, flushing the
// file systems between tries (no retry where the file system has no codes). 0 when the file does
// not exist, else the result of the last read of the codes.
SInt32 Reset_File_Creator_and_Type_REPEATEDLY(const FSSpec* file, OSType creator, OSType type);

// Nonzero when an item of that name (in the interface encoding) exists in the user's Documents
// folder, Desktop folder ("/" descends in both) or the program's preferences folder (plain names
// only); 0 also for an empty name or a missing folder.
SInt32 Does_DOCUMENTS_File_Exist(ConstStr255Param name);
SInt32 Does_Desktop_File_Exist(ConstStr255Param name);
SInt32 Does_Preferences_File_Exist(ConstStr255Param name);

// Kept for the older callers; both do nothing.
void Create_Custom_Icon_File(const FSSpec* location);
void DoMenu_Import_Codes();

// "_____GZ_folder__", "_____Date_" year_month_day and "_____Time_" hour_minute_second, the
// numbers without leading zeros.
std::vector<std::string> Support_Folder_Marker_Names(const std::tm& local);

// The developer commands: a folder chosen in an open panel opened to everyone (only a package, or
// any folder with its contents), or a support folder or database package folder made where a save
// panel names it. Nothing when the panel is cancelled.
void Open_Chosen_Package_to_Everyone();
void Open_Chosen_Folder_to_Everyone();
void Create_Named_Support_Folder();
void Create_Named_Movie_Package_Folder();
// The developer commands: a folder made where a save panel names it; a file chosen in an open panel
// given the program's creator and the type code typed (its own type offered); the answers for a
// typed name in the Documents, Desktop and preferences folders.
void Create_Named_Folder();
void Set_Chosen_File_Codes();
void Look_for_Named_Marker_File();
