// Copying the files of one folder into another, and moving a file into a folder. No state: any
// thread.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/files.h"

#include <string>

// Copies every file of the source folder (a file URL string) whose name ends with the ending
// (exact characters) into the destination folder under the same name; an existing file there is
// kept and failed copies are skipped. -1 for a null ending; otherwise 0, also when the source
// cannot be listed.
SInt32 FILE__Copy_files_ending_with_from_source_to_destination__1008(CFStringRef source, CFStringRef destination,
                                                                     CFStringRef ending);
// Moves the file into the folder under its own name (across volumes: copied whole under a fresh
// name and renamed into place, then the original removed; a failed copy leaves the original and
// nothing in the folder): 0 with moved set to
// the new path; dupFNErr when the folder holds an item of that name; else the platform's error.
SInt32 FILE__Move_File_to_directory(const std::string& file, const std::string& folder, std::string& moved);
// Copies the file into the folder under the new name, replacing an item of that name: the copy is
// made under a hidden name beside it and renamed over the old item, so that a failure or a kill
// leaves the old item whole. 0 with *copied naming the new file; -1 when a path cannot be had; the
// error's code otherwise (written to the developer log), *copied then naming whatever is there.
SInt32 FILE__copy_file(const FSRef* source, const FSRef* folder, CFStringRef name, FSRef* copied);
