// Writing a movie of the movie toolbox into a new reference movie file of a package or folder.
// Failures go only to the developer log. Any thread.
#pragma once

#include "platform/media/movie.h"
#include "platform/toolbox/files.h"

// Writes the movie as a reference movie named name in the folder, replacing a file of that name
// once the new one is whole (a failed write leaves that file as it was); *out (cleared first) then
// names the file, which gets the permissions the user's umask allows. A null movie writes an
// empty movie. The creator code is not kept. 0 always; nothing is written for a null name.
SInt32 Save_Movie_as_References__v5_y709(Movie movie, const FSRef* folder, CFStringRef name, OSType creator, FSRef* out);
