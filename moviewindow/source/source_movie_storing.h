// Storing a timeline's source movie into its file after a change of its layout or tracks, with the
// timeline windows auto-saved, so that the timeline and its movie stay in step on disk. Main thread.
#pragma once

#include "platform/cf/string.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/windows/window.h"

#include <string>

// Auto-saves the timeline windows (movieWindowServices().autoSaveTimelines), with the "auto_save_timeline_data"
// preference on for that moment only.
void Auto_Save_Timelines_With_Movie();
// The POSIX path a file URL string names; empty for none.
std::string Package_Local_Path(CFStringRef urlString);
// Writes the movie through its QTMovie (a reference movie updates its own file); with fallback,
// a failed update rewrites the reference movie at path. A plain media file at path takes the
// movie's timecode, written whole (file_timecode.h), and keeps everything else. 0, or -1 when
// nothing could be written (a plain media file: also when the movie has no timecode).
[[nodiscard]] OSErr KQUpateMovieResource(const std::string& path, Movie movie, QTMovie* qtMovie, bool fallback);
// For a source movie window: writes its movie into the timeline's movie file, then auto-saves the
// timeline windows (with the auto-save preference on for that moment only). Nothing (0) for any
// other window or when the object, movie, timeline or movie file is missing. backup is accepted
// for callers: files inside movie packages are not backed up.
SInt32 MOVIE_REFERENCE__Update_Movie_Resource_if_Timeline_Source_Movie__v2_911(WindowRef window, bool allowFallback,
                                                                             bool backup);
SInt32 MOVIE_REFERENCE__Update_Movie_Resource_if_Timeline_Source_Movie__v2_911(WindowRef window, bool allowFallback);
SInt32 MOVIE_REFERENCE__Update_Movie_Resource_if_Timeline_Source_Movie(WindowRef window);
