// Copying the files of one folder into another. No state: any thread.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/types.h"

// Copies every file of the source folder (a file URL string) whose name ends with the ending
// (exact characters) into the destination folder under the same name; an existing file there is
// kept and failed copies are skipped. -1 for a null ending; otherwise 0, also when the source
// cannot be listed.
SInt32 FILE__Copy_files_ending_with_from_source_to_destination__1008(CFStringRef source, CFStringRef destination,
                                                                     CFStringRef ending);
