// Setting a movie's time in seconds, within the movie. Main thread.
#pragma once

#include "platform/media/movie.h"

// Sets the time value to the integer part of (time scale x seconds + 0.5), a negative value made 0
// and one past the duration made the duration. 0, or -1 for a null movie.
SInt32 SetMovieTime_Seconds(Movie movie, double seconds);
