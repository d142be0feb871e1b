// Opening movie files into new movie display windows. A file that does not open as a movie, whose
// movie has no track to play or whose first pictures do not decode is refused before a window is
// made. Opening does not wait for the movie's frame index: it is built on a worker, and the window's
// pictures follow once it is there.
// Main thread only.
#pragma once

#include "movie/movie_display_state.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/windows/window.h"

// Opens the file into a new, shown movie display window (the whole movie when both active times
// are 0, else only the stretch between them, in seconds). Answers the movie and, through
// returnWindow, its window; null (returnWindow null) for a missing file, a file that is no
// playable movie or a window that cannot be made. dontRepair is not used. The QTMovie is owned
// by the window.
Movie Open_Movie_with_Window_Using_FSRef(const FSRef* movieFSRef, double activeStartSecs, double activeEndSecs,
                                         WindowRef* returnWindow, long dontRepair, QTMovie** qtMovie);
Movie Open_Movie_with_Window_Using_FSRef(const FSRef* movieFSRef, double activeStartSecs, double activeEndSecs,
                                         WindowRef* returnWindow, long dontRepair);
Movie Open_Movie_with_Window_Using_FSSpec(const FSSpec* movieFSSpec, double activeStartSecs, double activeEndSecs,
                                          WindowRef* returnWindow, long dontRepair);

// The opening behind MOVIE_DISPLAY__Open_Movie_File (movie/movie_display_state.h).
WindowRef openMovieFileInNewDisplayWindow(CFStringRef posixPath);
