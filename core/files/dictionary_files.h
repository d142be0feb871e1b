// Property-list dictionaries kept as named files inside a folder (the lists a package keeps beside
// its movie, the source list of a stacked share). Written atomically as XML property lists: a
// failed write leaves the previous file in place. Main thread.
#pragma once

#include "platform/cf/dictionary.h"
#include "platform/cf/url.h"
#include "platform/cf/types.h"

#include <string>

// The dictionary in the property-list file at path, read whole when it is not larger than a
// property list may be; null when the file is missing, unreadable or holds no dictionary.
CFRef<CFDictionaryRef> FILE__DICTIONARY__read_path(const std::string& path);

// Writes the dictionary as the file fileName of folder: a new file takes the user's umask, a
// replaced one keeps its permissions. 0; -1 when an argument is missing or fileName is no single
// file name (empty, ".", ".." or holding "/"). A failed write is not reported.
SInt32 FILE__DICTIONARY__Write_to_file(CFURLRef folder, CFStringRef fileName, CFDictionaryRef dictionary);
// *dictionary (retained; the caller releases it) is the dictionary of the file fileName of folder,
// or null when the file is missing or holds no dictionary. 0; -1 (and null) when an argument is
// missing or fileName is no single file name.
SInt32 FILE__DICTIONARY__Read_from_file(CFURLRef folder, CFStringRef fileName, CFDictionaryRef* dictionary);
