// Searching the timeline files of folders with the rows of the search window: each timeline file
// (extension "TLcodes", any case) under the chosen folders is opened hidden and searched; one with
// matches is opened with its movie (or its open window is brought forward) and its matches are
// selected. Folders whose path holds "BACKUP folder" and symbolic links are passed over. A progress
// window with Cancel shows the counts. Main thread.
#pragma once

#include "platform/toolbox/files.h"
#include "platform/cf/types.h"

#include <string>

struct FolderSearchCounts {
    SInt32 files = 0;                   // files looked at
    SInt32 timelines = 0;               // timeline files found
    SInt32 timelines_with_matches = 0;
};
// The counts of the last search, kept until the next one starts.
extern FolderSearchCounts g_folder_search_counts;

// The search window's "Search folder": nothing without a search window or when its rows fail
// their check; asks for a folder and searches it.
void Search_and_Open_all_Timelines_in_Folder();
// Searches one folder tree. 0; -1 when cancelled.
SInt32 Search_and_Open_all_Timelines_in_Folder(const std::string& folder);
// The number of matches in the timeline file, opened hidden and closed again.
SInt32 Open_Invisible_Timeline_and_Search(const FSRef& file);
