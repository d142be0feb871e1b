// Durations and shapes of movies, as far as other subsystems use them so far.
#pragma once

#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"

// The duration in seconds (time value / time scale); 0 without a movie or with a scale that is
// not positive.
double MOVIE__Get_Movie_Duration_Seconds(QTMovie* movie);
double MOVIE__Get_Movie_Duration_Seconds(Movie movie);

// The ratio of width to height of the rectangle, snapped to exactly 4/3 or 16/9 when it lies
// within 0.1 of either; 4/3 for an empty rectangle.
double MOVIE__Get_Ideal_movie_ratio(const Rect& box);
