// Movie profiles of made movies: finding and closing other movie display windows that show a movie
// made from the same clips. The cache of opened source movies lives with the preparation list
// (movie/prep_items.h). Main thread only.
#pragma once

#include "platform/toolbox/windows/window.h"

// Another movie display window of the same display kind whose movie has the same "PROF" text as
// the window's: the front-most (bottomMost 0) or the bottom-most. other = null when none. 0.
SInt32 MOVIE_DISPLAY___Does_Another_Movie_Display_Window_Have_the_Same_Movie_Profile(WindowRef window, WindowRef& other,
                                                                                   SInt32 bottomMost);
// Closes the bottom-most other movie display window of the same profile. 0.
SInt32 MOVIE_DISPLAY___Dispose_BOTTOM_Movie_Display_window_with_the_same_Movie_PROFILE(WindowRef window);
