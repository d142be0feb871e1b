// Opening movie files as Cocoa movies and saving reference movies, as far as other subsystems use
// them so far. Results: 0, -1 for missing arguments or a failed write, or a file-system error.
#pragma once

#include "platform/media/qtmovie.h"
#include "platform/toolbox/files.h"

// The movie of the file, autoreleased, with idling off; null when the file holds none. Movies always
// open fully loaded, so the wait flag changes nothing.
QTMovie* QTMOVIE__Open_Movie_from_Disk(const FSRef* file, SInt32 wait);

// The reference-movie methods of saving: a new movie file into which the whole movie is inserted
// (100); the movie itself written as a reference movie (110); a copy of the movie with its
// instance notes tracks enabled, written as a reference movie (120).
constexpr SInt32 MOVIE_REFERENCE_METHOD_INSERT_AND_WRITE = 100;
constexpr SInt32 MOVIE_REFERENCE_METHOD_WRITE = 110;
constexpr SInt32 MOVIE_REFERENCE_METHOD_WRITE_V2 = 120;

// Saves the movie as a reference movie named name (percent-escaped relative to the folder) in the
// folder, by the method (0 means 100; any other method writes nothing). The file is written whole
// and made readable and writable by everyone. out
// (cleared first) names the written file. -1 for a missing movie or name, or when the write failed
// although a file of that name exists; otherwise the error of finding the file (fnfErr when
// nothing was written), 0 when it was written. 0 without writing when no path can be made.
SInt32 QTMOVIE__Save_as_Reference_Movie(QTMovie* movie, const FSRef* folder, CFStringRef name, FSRef* out,
                                        SInt32 method);

// Copies the user proportions ("PR_H", "PR_V", when both are above 0) and the box of source onto
// destination, then halves destination's box until it fits the largest screen. 0; -1 when either
// movie is null.
SInt32 QTMOVIE__CopyMovieSettings_(QTMovie* source, QTMovie* destination);
