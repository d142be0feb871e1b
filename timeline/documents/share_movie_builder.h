// The movie of a followed capture, built from its movie-part files in part order, each part
// shortened at its end by the cut time listed with the part after it. Main thread.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/base.h"
#include "platform/media/qtmovie.h"
#include "platform/cf/types.h"

// Builds a new editable movie into *movie from the parts (file URL texts) from part firstPart on
// (1-based; 0 counts as 1); cutTimes holds each part's cut time in seconds as text, entry k (0-based)
// belonging to part k + 1. Building ends at the first part that does not exist yet, does not open
// as a movie or has no duration; a cut longer than its part leaves nothing of that part, which
// still counts. lastPartAdded: the last part added (0: none); firstCutTime: the cut entry of part
// firstPart when listed, else 0. Returns the new movie's movie, or null (*movie then empty) when a
// list is missing, the parts list is empty or a build is already running.
Movie TIMELINE_SHARE__Create_Movie_from_Array_of_CFURLs(CFRef<QTMovie*>* movie, CFArrayRef partURLs, CFArrayRef cutTimes,
                                                      SInt32 firstPart, SInt32* lastPartAdded, double* firstCutTime);

// The seconds of a cut time text; 0 for anything that is not a finite number above 0.
double TIMELINE_SHARE__Cut_Seconds(CFStringRef text);
