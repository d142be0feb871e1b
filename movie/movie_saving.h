// New movie files made from movies: reference movies in the program's temporary folder, flattened
// (self-contained) movies with a progress window, reference movies under an indexed name inside a
// package, and one movie built from several movie files. Every file is written whole to a fresh
// name and renamed into place, so a failed write leaves an older file of that name as it was;
// files get the permissions that the user's umask allows. No failure is shown to the user: they
// are developer log lines and result codes. Main thread.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/cf/array.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/files.h"

// Writes a reference movie into the temporary folder ("temporary files" of the user data folder,
// made when missing) under a unique name made from name (Unique_Movie_file_Name_Date); *out
// (cleared first) names it. With copy set, what is written is a new movie holding all of the
// QuickTime movie (of the QTMovie when none is given) with its video and sound tracks only. Given
// a QTMovie, it is saved with QTMOVIE__Save_as_Reference_Movie and the result is 0; given only a
// QuickTime movie, with Save_Movie_as_References__v5_y709, whose result is returned (0 with copy
// set). 0 at once for neither.
SInt32 MOVIE__Create_FILE_in_TEMPORARY_directory_on_disk(QTMovie* movie, Movie quickTimeMovie, FSRef* out, SInt32 copy,
                                                         CFStringRef name);
// The same with copy 0 and no name.
SInt32 MOVIE__Create_FILE_in_TEMPORARY_directory_on_disk(QTMovie* movie, Movie quickTimeMovie, FSRef* out);

// The span of a selection between two cut markers (fractions of the duration, in either order and
// clamped to 0..1) of a movie of duration seconds at time scale scale, as time values: *start and
// *length. A selection shorter than 0.001 s gives the whole movie.
void MOVIE__Selection_span_of_cut_markers(double cutMarker1, double cutMarker2, double seconds, TimeScale scale,
                                          TimeValue* start, TimeValue* length);
// Writes the span of the movie into a new reference movie in the temporary folder under a unique
// name made from name; *out (cleared first) names it. 0.
SInt32 MOVIE__Create_FILE_in_TEMPORARY_directory_from_span(QTMovie* movie, TimeValue start, TimeValue length, FSRef* out,
                                                           CFStringRef name);

// A QTMovie (autoreleased) of a temporary reference movie written from the QTMovie or QuickTime
// movie; null for neither or when the file cannot be written or opened.
QTMovie* QTMOVIE__Create_QTMovie_from_QuickTime_Movie_using_temp_file_on_disk(QTMovie* movie, Movie quickTimeMovie);

// Writes a self-contained copy of the movie named name (percent-escaped) in the folder, with a
// progress window whose Cancel button stops the writing; *out (cleared first) names the written
// file, *cancelled (cleared first) is 1 when the user cancelled. -1 for a missing movie or name,
// and when the writing failed or was cancelled while an older file of that name stays; otherwise
// the error of finding the file (fnfErr when nothing was written), 0 when it was written.
SInt32 QTMOVIE__Save_flattened_movie_with_progress_bar(QTMovie* movie, const FSRef* folder, CFStringRef name, FSRef* out,
                                                       SInt32* cancelled);
// Writes a self-contained copy of the movie to the file URL with a progress window. 0 when it was
// written, else -1 (a null movie is a failed expectation). number is left unchanged.
SInt32 QTMOVIE__Save_flattened_movie_with_progress_bar_NSURL(QTMovie* movie, CFURLRef url, SInt32* number);

// The indexed reference names in a package: "movie_reference_" index ".mov", 10000 to 99999.
constexpr SInt32 kFirstMovieReferenceIndex = 10000;
constexpr SInt32 kLastMovieReferenceIndex = 99999;
// Saves the movie (an empty movie when null) as a reference movie in the sub-folder of the package
// (both made when missing and widened to what the umask allows) under name, or else under the
// first indexed name not yet taken (the last one when all are); *out (cleared first) names it.
// The written movie (owned by the caller), or null for a null or empty sub-folder name, a missing
// package, or a file that cannot be written or opened.
QTMovie* QTMOVIE__Create_movie_reference_ON_DISK_with_indexed_name_in_PACKAGE_v3__1102(QTMovie* movie, FSRef* out,
                                                                                     const FSRef* package,
                                                                                     CFStringRef subfolder,
                                                                                     CFStringRef name);

// A new editable movie (owned by the caller) holding, one after another, the movies of the file
// URLs that open and have a duration; *size (0 x 0 first) = the size of the first video track with
// a duration, of the first movie that has one. Null for an empty array.
QTMovie* QTMOVIE_Create_from_Array_of_URLs(CFArrayRef urls, NSSize* size);

// Deletes the temporary folder with everything in it (at start-up and when the program quits).
// 0, or -1 when the folder has no path.
SInt32 Delete_All__files_in_TEMPORARY_application_Folder();
