// Opening every timeline of a folder tree: the user chooses a folder; each timeline file in it and
// its subfolders (by the program's type and creator codes or the extension "TLcodes") opens with
// its movie. Folders whose path holds "BACKUP folder" are not walked, and symbolic links are not
// followed. Main thread.
#pragma once

#include "platform/cf/types.h"

#include <string>

// Timelines found by the last walk, opened or not.
extern SInt32 g_count_items_found_doing_directory_search;

// The menu command "Open all timelines in folder...": asks for a folder and walks it.
void Open_all_Timelines_in_Folder();
// Walks the folder: the number of timelines opened. A timeline that does not open ends the walk of
// its own folder; the walk of the folder above goes on.
SInt32 Open_all_Timelines_in_Folder(const std::string& folder);
