// Searching the volumes for a movie whose stored address no longer leads to a file: a walk of a
// folder tree that matches the search text (the movie's file name, or its package folder and file
// name) against each item's file URL string, with its limits (depth 12 below a volume's root,
// 200,000 items) and the folders it never enters; the search of the volume that holds the
// referring document and of every other volume; and the older scan of the other volumes for the
// same place of a classic file reference (FSSpec). A volume is a mount point of a file system; a walk
// stays on its volume's file system. Every walk returns at once while a match is set, while the
// Escape key is held, or while the skip or stop flag of movie/prep_items.h is set; it lets one
// pending user event through per folder, so the progress window's buttons work. Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/files.h"

#include <string>

// The first match of the current search (a file URL string), or null.
extern CFRef<CFMutableStringRef> sg_matching_URL_found_cfMut;
// Items examined since the count was last set to 0.
extern SInt32 sg_count_files_scanned;
// The nesting depth of the walk (0 outside a walk).
extern SInt32 s_recursion_level;

inline constexpr SInt32 kMovieLinkSearchDepth = 12;
inline constexpr SInt32 kMovieLinkSearchMostItems = 200000;

// 1 when the walk must not enter the folder: a hidden one (a name of two characters or more
// starting with ".", or the invisible Finder flag), one named as the system's applications, trash,
// library or system folder, or "System", "Applications", "Developer", "Library", "Previous
// Systems", "User Guides And Information" (or their translation); else 0.
SInt32 FILE__DONT_SCAN_this_folder__when_searching_for_movies(const FSRef* folder);
// 1 when the name equals the name of the system's folder of that type.
SInt32 FILE__DONT_SCAN_this_folder_Check_OS_Folder_Type(OSType folderType, CFStringRef name);
// The name of the system's folder of that type, not created (a new string, or null when it can't
// be found). The status.
[[nodiscard]] OSErr FILE__Get_CFString_OS_Folder_Name(OSType folderType, CFStringRef* name);
// 1 when the texts are equal, or the translation of the second equals the first.
SInt32 FILE__DONT_SCAN_this_folder_Check_Folder_Name(CFStringRef name, CFStringRef english);

// Walks the folder with the maximum depth: the first item whose file URL string holds the search
// text right after a "/" becomes the match. 0.
SInt32 FILE__Recursively_Search_All_files_in_directory(const FSRef* folder, SInt32 maxDepth, CFStringRef searchText);
// Lists the folder tree on the diagnostic console with the walk's depth limit, skip rule and
// Escape key (its own depth count, no item limit, no flags, no events), marking the items whose
// file URL string holds the text. 0.
SInt32 FILE__Show_All_files_in_directory(const FSRef* folder, SInt32 maxDepth, CFStringRef text);
// Walks the root folder of the volume. 0.
SInt32 FILE__SCAN_All_files_in_FSVolumeRefNum(FSVolumeRefNum volume, SInt32 maxDepth, CFStringRef searchText);
// The volume of the item; 0 in *volume on failure. The status.
[[nodiscard]] OSErr FILE__Get_FSVolumeRefNum_FSRef(const FSRef* ref, SInt32* volume);

// Searches the volume that holds the root file for the movie of the stored address. 0 with *found
// naming it; -1 (null address or no match), -2 (empty address), -43 (the match is gone) or the
// status of resolving the root file.
SInt32 FILE__Get_MOVIE_FSRef__by_searching_Same_Volume_as_the_file__711(CFStringRef rootFile, CFStringRef stored,
                                                                       FSRef* found, SInt32 unused);
// Searches every other volume, in drive order, with one item count for all. The status of making
// *found from the match, or of the last volume request.
SInt32 FILE__Get_MOVIE_FSRef__by_searching_ALL_Volumes_except_volumne_containing_root_the_file__711(
    CFStringRef rootFile, CFStringRef stored, FSRef* found, SInt32 unused);

// The same parent folder and name on another mounted volume: the folder's path below its own
// volume's root, tried under each other volume's root in drive order. 1 with the file reference
// moved to that volume, else 0 and the reference unchanged.
SInt32 Scan_Other_vREFNUMS_for_FSSpec_file(FSSpec* spec);

// The older search by name in the folder tree of a timeline (its folder and up to 12 levels below,
// at most 30,000 items): each file of exactly the movie's name that is a movie ('MooV' or 'MooP',
// or a name ending in ".mov") is offered to the user, who links to it (Yes), stops (No) or goes on
// ("Continue search"). The Escape key ends the folder being entered. Always 0; *found holds the
// movie linked to, or is cleared.
SInt32 Scan_for_Movie_with_NAME(const FSSpec* timeline, long unused, ConstStr255Param movieName, FSSpec* found);
SInt32 Scan_Recursively_for_Movie_with_NAME(const FSRef* folder, long unused, ConstStr255Param movieName, FSSpec* found);
