// Stand-alone and reference copies of the front timeline and its movie as a new movie package: the
// user names the package, the destination volume's space is checked, the movie is written into
// the package's "MOVIE DATA folder" as "movie data 0001.mov" (flattened, or as a reference movie),
// a reference movie to it goes at the top, and a new timeline window linked to it gets a copy of
// the whole timeline, saved in the package. The old timeline and movie stay as they were. Any
// failure after the package folder was made removes the half-made package. Main thread.
#pragma once

#include "platform/toolbox/files.h"
#include "platform/cf/types.h"

#include <string>

enum : SInt32 {
    kPackageCopyStandAlone = 345623,   // "Save as standalone package..."
    kPackageCopyReference = 285843,    // "Save as reference package..."
    kPackageCopyFailed = -12342,
};

// The menu entry point; as the next.
SInt32 Save_as_STANDALONE_or_REFERENCE_package(SInt32 kind);
// -1 without a timeline and movie pair or package folder (cancelled, name taken, not made); 0
// when the movie window has no movie object; the error of the movie-data folder;
// kPackageCopyFailed when the space check refuses, the writing is cancelled or fails; otherwise
// the result of copying the timeline (0 on success).
SInt32 Save_as_STANDALONE_or_REFERENCE_package__v2__902(SInt32 kind);
// Asks for the package with the save panel and makes its folder: 0 with package set to its path;
// -1 when cancelled or the name is taken (the user told); the folder's error after "Error creating
// movie package.".
SInt32 NAVIGATION_SERVICES__Create__Prepare__for_COMPLETE_COPY_and_create_package_folder(const std::string& movieTitle,
                                                                                         std::string& package,
                                                                                         SInt32 kind);
// The gigabytes missing for a movie of movieMB on a volume with freeBytes free: required minus
// what may be used (free x 0.995 - 0.2, and 2 less on the start-up disk); 0 or less when it fits.
double Package_Copy_Space_Shortfall_GB(UInt64 freeBytes, bool startUpDisk, double movieMB);
// "There is not enough free space on '**1**'.  An additonal **2** GB are required." with the
// volume's name and required - adjusted.
void SaveAsStandAloneMovieShowNotEnoughSpaceMessage(double adjustedGB, double requiredGB, FSVolumeRefNum vRefNum);
