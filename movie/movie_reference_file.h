// Writing a movie of the movie toolbox into a reference movie file, and keeping numbered backup
// copies of such files beside them.
#pragma once

#include "platform/media/movie.h"
#include "platform/toolbox/files.h"

#include <string>

// Writes the movie as a reference movie named name in the folder, replacing a file of that name
// once the new one is whole (a failed write leaves that file as it was); *out (cleared first) then
// names the file, which gets the permissions the user's umask allows. A null movie writes an
// empty movie. The creator code is not kept. 0 always; nothing is written for a null name.
// Failures go only to the developer log. Any thread.
SInt32 Save_Movie_as_References__v5_y709(Movie movie, const FSRef* folder, CFStringRef name, OSType creator, FSRef* out);

// Writes the movie as a reference movie at the file location (type 'MooV', creator 'TVOD'),
// replacing a file there once the new one is whole, with the permissions the user's umask allows.
// 0; 1 after the message "Could not save movie." when the location names no existing folder or
// the movie is null; the platform's error when the file cannot be written (an older file there is
// then left as it was). The creator and flags do not change the result; nonzero flags add a line
// on the console. Main thread.
SInt32 Save_Movie_as_References(Movie movie, const FSSpec* file, OSType creator, long flags);
SInt32 Save_Movie_as_References__v4_y707(Movie movie, const FSSpec* file, OSType creator, long flags);

// The name of backup count of a reference movie named name (bytes of the system encoding): with
// long names "backup movie reference " and the count, else the first 6 bytes of the name padded
// with spaces to 6, "BU" and the count; the count has at least four digits.
std::string Backup_Movie_Reference_Name(const std::string& name, SInt32 count, bool longNames);

// Writes the movie beside the reference movie file under the first backup name that is free
// (count 1 to 9999; count 10000 when all of those are taken). A failure is only noted on the
// developer log. 0. Main thread.
SInt32 Save_Movie_as_References_BACKUP(Movie movie, const FSSpec* file, OSType creator, long flags);
