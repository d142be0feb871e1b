// The cascade of the movie display windows that a search made for several timelines at once: the
// windows numbered 1, 2, 3 … in arrange_Order step down the screen so that each stays visible
// below the one before. Main thread only.
#pragma once

#include "platform/toolbox/quickdraw.h"

// The drop D of the last window: 70 pixels per window, at most the height available below B (the
// bottom of the lowest window), the toolbar and a margin of 40 within the available rectangle.
SInt32 MOVIE_CASCADE__Drop(SInt32 windows, SInt32 lowestBottom, const Rect& available, SInt32 toolbarBottom);
// What Arrange_all_temp_FLAGged_Movie_Display_Windows_Down_RHS_of_screen does
// (movie/movie_display_state.h).
SInt32 arrangeNumberedMovieDisplayWindows();
