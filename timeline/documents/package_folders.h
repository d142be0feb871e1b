// Emptying a package folder: only a folder with a package name is emptied, item by item, links
// removed as themselves and never followed; the folder itself stays for the caller to remove.
// Main thread.
#pragma once

#include "platform/toolbox/files.h"
#include "platform/toolbox/types.h"

// Passes over the folder delete its files and, emptied first, its folders, until a pass finds
// nothing left, a deletion fails or the user holds Escape. A folder without a package name is left
// whole after a warning (-1); a failed deletion is told with the folder's name and the error (-47
// when busy, -36 otherwise) and answered with that error. 0 when emptied; -1 without a folder.
SInt32 Delete_FOLDER_contents(const FSRef* folder);
