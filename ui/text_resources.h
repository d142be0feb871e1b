// Numbered text resources of a file. A document of this program keeps its resources beside its
// contents: the entries of its property-list dictionary keyed by the resource's number in decimal
// ("2000"), each a string. Texts are length-prefixed bytes in the interface language's encoding.
// Main thread.
#pragma once

#include "platform/cf/dictionary.h"
#include "platform/cf/types.h"

#include <string>

// The largest resource text read: its first 249 bytes.
inline constexpr CFIndex kResourceTEXTReadBytes = 249;

// Empties out, then reads the resource's text into it. -1 when the file cannot be read as such a
// dictionary; 0 otherwise (an absent resource leaves out empty).
SInt32 Read_Resource_TEXT(const std::string& path, SInt16 number, StringPtr out);
// Replaces the resource of that number (or adds it), writing the file anew whole, so that a kill
// leaves the old file or the new one. -1 when the file cannot be read as such a dictionary or
// written; 0 otherwise.
SInt32 Write_Resource_TEXT(const std::string& path, SInt16 number, ConstStr255Param text);

// The resource dictionary of a file (a new copy); null when the file cannot be read as one.
CFRef<CFMutableDictionaryRef> Read_Resource_File(const std::string& path);
// Writes the dictionary as the file, whole (old or new after a kill). False when it cannot.
bool Write_Resource_File(CFDictionaryRef resources, const std::string& path);

// The same on the dictionary of a file being read or written.
SInt32 Read_Resource_TEXT(CFDictionaryRef resources, SInt16 number, StringPtr out);
void Write_Resource_TEXT(CFMutableDictionaryRef resources, SInt16 number, ConstStr255Param text);
