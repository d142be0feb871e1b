// Storing a movie's timecode into the self-contained media file it plays, whole: the file's
// streams are copied (FlattenMovieToPath) from a second name of the file beside it, with the
// movie's timecode, and the copy replaces the file by one rename; a kill at any step leaves the old
// file or the new one. Any thread; one movie call at a time per movie.
#pragma once

#include "platform/media/movie.h"

#include <string>

namespace platform::media {

// Writes the timecode at the movie's start, with its source name, into the media file at path.
// noErr when written, or when the file has that timecode already (nothing written); the error of
// GetMovieTimecodeAt when the movie has no timecode to give; fnfErr when there is no file; otherwise
// the error of reading or writing. The file stays as it was unless noErr.
[[nodiscard]] OSErr WriteMovieTimecodeIntoFile(Movie movie, const std::string& path);

}  // namespace platform::media
