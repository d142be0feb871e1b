// Track dimensions of movies, as far as other subsystems use them so far.
#pragma once

#include "platform/media/movie.h"

// width and height = the largest source width and the largest source height over the movie's
// video tracks ('vide' or 'MPEG') that have a duration; a track whose height doubled is still
// below its width (one field of an interlaced source) counts with its height doubled. 0 x 0 when
// there is none or no movie.
void MOVIE_RESIZE__Get_Largest_Source_Media_Width_and_Height(Movie movie, SInt32* width, SInt32* height);

// Halves the rectangle's width and height together (keeping its top-left) while it is wider or
// taller than the largest screen; left alone when the screen or the rectangle is under 100 pixels
// high. 0.
SInt32 MOVIE_RESIZE__Rescale_Rect_to_be_less_than_Maximum_Screen_Rect__y702(Rect* rect);
