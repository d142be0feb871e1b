// The movie inside a movie package: finding it among the package's top-level items, the name a
// package's movie gets, and whether an item lies in a reference database package. Items are
// walked in the order the file system lists them (byte order of names). The type test is a
// classic type code of 'MooV' or 'MooP' (Finder information; files without one fail it). Main
// thread.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/files.h"

// *movie (cleared first) = the first top-level item of the first pass that finds one: type test
// and extension "mov"; extension "mov" or "m4v"; type test and a name without "backup movie
// reference"; type test. Extensions ignore letter case. Always 0.
SInt32 PACKAGE__Get_Movie_Reference_Inside_Package__806(const FSRef* package, FSRef* movie);
// The older form on classic FSSpec records: the last item of the first pass that finds one: type
// test and a name ending in ".mov"; a name ending in ".mov"; type test, one of the program's
// creator codes and not a 12-character name with "BU0" at 7 to 9; type test and creator. 0 when
// found, else the status of the last folder walk; *movie is cleared first.
SInt32 PACKAGE__Get_Movie_Reference_Inside_Package__DEP(const FSSpec* package, FSSpec* movie);
// A new string: the last component of the escaped URL string, decoded, without its extension, plus
// extension (with its dot, may be null). Null for a null or empty string or no last component.
CFStringRef FILE__Create__last_component__File_Name_with_extension__902(CFStringRef escapedURL, CFStringRef extension);
// True when the item exists and its URL ends exactly in ".GZrf", ".WQrf", ".ZBrf" or ".Refpg", or
// holds one of them followed by "/" in any letter case.
bool KQsInAReferenceDatabase(const FSRef* item);
