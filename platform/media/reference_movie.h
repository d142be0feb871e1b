// Reference movies: ".mov" files that hold this layer's own description of a movie (time scale,
// box, user data, preferred rate, volume, play hints; tracks with their switches, volume,
// dimensions, matrix and edit lists, each edit with its rate) instead of media. Descriptions of an
// earlier version, without the play settings, read with their defaults. Every media file that an edit
// plays is named twice: relative to the reference movie's folder, tried first, so that a package
// can move, and absolute. Reading is bounded and validated: a file that is too large or describes
// anything out of range is not a movie. A media file that is missing or unreadable leaves its
// edits in the movie without media, so that writing the movie again keeps them. Any thread.
#pragma once

#include "platform/media/movie.h"

#include <string>

namespace platform::media {

// The largest description read.
inline constexpr long kMaxReferenceMovieBytes = 64L * 1024 * 1024;

// True when the file at path (UTF-8) begins as a description does (and is not too large).
bool IsReferenceMovieFile(const std::string& path);
// *movie = a new movie from the description at path; noMovieFound (movie null) when the file
// cannot be read, is not a valid description, or names media that is there but is no movie file the
// user could open (a device, a system file, a folder, a file no movie). Media that is missing is
// kept as missing.
[[nodiscard]] OSErr ReadReferenceMovie(const std::string& path, Movie* movie);
// Writes the description of the movie to path, whole (replacement_file.h). invalidMovie for a null
// movie, ioErr when the file cannot be written or is a media file that the movie plays (an old file
// at path is then left as it was).
[[nodiscard]] OSErr WriteReferenceMovie(Movie movie, const std::string& path);

}  // namespace platform::media
