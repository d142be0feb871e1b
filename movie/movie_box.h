// The box of a movie, read and set by the rest of the program only through these two calls. No
// movie of this program carries a box factor yet, so the box is the movie's own.
#pragma once

#include "platform/media/movie.h"

void GetMovieBox_(Movie movie, Rect* box);
void SetMovieBox_(Movie movie, const Rect* box);
