// Movies opened or made with the program's standard movie properties: a movie that plays media
// files which cannot be found opens all the same, without asking. The movie made belongs to the
// caller. Main thread.
#pragma once

#include "platform/media/movie.h"
#include "platform/toolbox/files.h"

// *movie = the movie of the file. status = couldNotResolveDataRef when media files it plays are
// missing (the movie then opens through the movie file), else 0. The tracks of at most one time
// unit are removed. 0, or the error of the last attempt; -1 when *movie already holds a movie (or
// movie is null). status may be null.
[[nodiscard]] OSErr NewMovieFromProperties_(FSRef file, Movie* movie, OSErr* status);
// *movie = a new empty movie. 0; -1 when *movie already holds a movie.
[[nodiscard]] OSErr NewMovieFromProperties_(Movie* movie);
