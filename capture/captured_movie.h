// One movie of a capture package's whole recording: the ".mov" items of its "MOVIE DATA folder" in
// name order (part 000001 first), each shortened at its end by the cut time that "cut_times.txt"
// records for that file name. A part without a record, a cut time below one unit or a missing
// cut-times file cuts nothing; a cut as long as its part leaves nothing of it. A part that does not
// open as a movie is left out and named in the result; the files themselves are never changed.
// Each part adds the length of its pictures (captureMoviePartLength), as during a capture. The
// completion of a capture without timeline updates is defined beside the builder. Main thread.
#pragma once

#include "platform/cf/base.h"
#include "platform/cf/url.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/files.h"
#include "platform/cf/types.h"

#include <string>
#include <vector>

class Time_Line__;

struct CapturedPartsMovie {
    CFRef<QTMovie*> movie;                  // editable, at its beginning; null when none could be made
    SInt32 partsAdded = 0;
    std::vector<std::string> unreadable;    // file names of the parts that did not open as movies
    std::vector<UInt32> missing;            // numbers absent from the numbered parts 1 ... the last one
};

// Builds the package's movie; the console gets the totals with and without the cuts.
CapturedPartsMovie captureMovieFromParts(CFURLRef package);

// The same movie, owned by the caller; null when no empty movie could be made.
QTMovie* PACKAGE__Create_movie_from_all_movie_parts_and_capture_CUT_times_in_package(CFURLRef package);

// Completing a capture that left the timeline alone while recording: appends the movie of all
// the package's parts at their cut times to the source movie and gives it the package's capture
// frame proportions; the analyst is told of parts left out. Nothing for any other timeline. 0.
SInt32 CAPTURE_HD___if__capturing_without_timeline_updates___Create_Movie_from___MOVIE_DATA_FOLDER__and_insert_in_source_movie__1101(
    Time_Line__& timeline, const FSRef* package);
