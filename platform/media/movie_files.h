// Movie files of the movie toolbox: a file is opened for a movie to be read from it, then closed.
// A reference number names an open movie file until it is closed. Main thread.
#pragma once

#include "platform/media/movie.h"
#include "platform/toolbox/files.h"

enum : SInt8 { fsCurPerm = 0, fsRdPerm = 1, fsWrPerm = 2, fsRdWrPerm = 3 };

// *resRefNum = the number of the movie file opened for reading (or writing, with write permission,
// when the user may write it); fnfErr for a missing file, afpAccessDenied when it may not be opened
// so, paramErr for null arguments.
[[nodiscard]] OSErr OpenMovieFile(const FSSpec* fileSpec, SInt16* resRefNum, SInt8 permission);
// *theMovie = the movie of the open movie file (NewMovieFromPath); resId, resName and
// dataRefWasChanged may be null (resId gets 128, the one movie of a file). The creation flags are
// accepted and ignored. badFileNumberErr for a number that names no open file.
constexpr OSErr badFileNumberErr = -51;
[[nodiscard]] OSErr NewMovieFromFile(Movie* theMovie, SInt16 resRefNum, SInt16* resId, StringPtr resName, SInt16 newMovieFlags,
                       Boolean* dataRefWasChanged);
// badFileNumberErr for a number that names no open file.
[[nodiscard]] OSErr CloseMovieFile(SInt16 resRefNum);
