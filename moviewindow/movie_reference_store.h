// Storing a timeline's source movie: changes made to the movie of a source movie window (its
// timecode, for one) are written back into the movie's reference file, and the timelines are
// auto-saved with it so that timeline and movie stay in step on disk. Main thread.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// 0, or -1 when the movie could not be written into its file. Nothing (0) for a window that is
// not a source movie window, or whose movie or timeline is missing; a movie that is not a
// reference movie (a plain media file) is left as it is on disk. allowFallback is kept for the
// callers: a reference movie is always rewritten whole.
SInt32 MOVIE_REFERENCE__Update_Movie_Resource_if_Timeline_Source_Movie__v2_911(WindowRef window, long allowFallback);
