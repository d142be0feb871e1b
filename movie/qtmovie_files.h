// Opening movie files as Cocoa movies and saving reference movies, as far as other subsystems use
// them so far. Results: 0, -1 for missing arguments or a failed write, or a file-system error.
#pragma once

#include "platform/media/qtmovie.h"
#include "platform/toolbox/files.h"

// The movie of the file, autoreleased, with idling off; null when the file holds none. Movies always
// open fully loaded, so the wait flag changes nothing.
QTMovie* QTMOVIE__Open_Movie_from_Disk(const FSRef* file, SInt32 wait);

// The POSIX path of name, percent-escaped and taken relative to the folder's URL (owned by the
// caller); null when the folder has no URL or the name cannot be escaped.
CFStringRef MOVIE__Copy_path_in_folder(const FSRef* folder, CFStringRef name);

// The methods of saving a reference movie: a new movie file into which the whole movie is inserted
// (100), the movie itself written (110), a copy of the movie with its instance notes tracks enabled
// written (120).
constexpr SInt32 MOVIE_REFERENCE_METHOD_INSERT_AND_WRITE = 100;
constexpr SInt32 MOVIE_REFERENCE_METHOD_WRITE = 110;
constexpr SInt32 MOVIE_REFERENCE_METHOD_WRITE_V2 = 120;

// Saves the movie as a reference movie named name (percent-escaped relative to the folder) in the
// folder, by the method (0 means 100; other values write nothing). The file is written whole and
// renamed over a file of that name, which stays as it was when the write fails; it gets the
// permissions the user's umask allows. out (cleared first) names the written file. -1 for a missing
// movie or name, or when the write failed although a file of that name exists; otherwise the error
// of finding the file (fnfErr when nothing was written), 0 when it was written. 0 without writing
// when no path can be made.
SInt32 QTMOVIE__Save_as_Reference_Movie(QTMovie* movie, const FSRef* folder, CFStringRef name, FSRef* out,
                                        SInt32 method);
// The same with the method that the user default "testMovieReferencesMethod" selects: 3 gives 100,
// 2 gives 110, anything else 120. 0 (the caller tests out).
SInt32 QTMOVIE__Save_as_Reference_Movie(QTMovie* movie, const FSRef* folder, CFStringRef name, FSRef* out);
// The same for a file URL: its folder and its last component. 0.
SInt32 QTMOVIE__Save_as_Reference_Movie__NSURL(QTMovie* movie, CFURLRef url);
// Saves with method 100. 0.
SInt32 KQQTMovieSaveAsMovieDatabaseReference(QTMovie* movie, const FSRef* folder, CFStringRef name, FSRef* out);

// Copies the user proportions ("PR_H", "PR_V", when both are above 0) and the box of source onto
// destination, then halves destination's box until it fits the largest screen. 0; -1 when either
// movie is null.
SInt32 QTMOVIE__CopyMovieSettings_(QTMovie* source, QTMovie* destination);
