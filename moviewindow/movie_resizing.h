// Laying a movie out again from its stored layout and fitting its window: the master resize after
// every change of angles, arrangement, zoom or proportions. Main thread.
#pragma once

#include "platform/media/qtmovie.h"
#include "platform/toolbox/windows/window.h"

// The track layout of movie_resize.h, then the window that shows the movie (if any) is set to the
// movie's natural bounds. 0; -1 when both are null.
SInt32 MOVIE_RESIZE__MASTER__Resize_Movie_using_USER_DATA_TEXT_information(QTMovie* qtMovie, Movie movie);
// Stores the proportions width x height on the movie and its video tracks and lays the movie out
// again (a movie without layout: video tracks scaled to the largest source at that ratio). Nothing
// without a movie, for a 0 size or a ratio above 30 or below 0. 0.
SInt32 MOVIE_RESIZE__to_proportions(QTMovie* qtMovie, WindowRef window, Movie movie, double width, double height);
// The same for the front movie window, whose source movie is then stored (the menu commands
// "Movie proportions 16 x 9" and "Movie proportions 4 x 3"). 0.
SInt32 MOVIE_RESIZE__to_proportions(double width, double height);

// The front movie's video tracks take the largest source size and its box the natural size; the
// proportions become the box's and the source movie is stored ("Movie proportions - native"). A
// multi-angle movie is refused with a message. 0; -1 when the window's object is missing.
SInt32 MOVIE_RESIZE__front_Movie_to_NATIVE_Source_Dimensions();
