// Durations and shapes of movies, as far as other subsystems use them so far.
#pragma once

#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"

// The duration in seconds (time value / time scale); 0 without a movie or with a scale that is
// not positive.
double MOVIE__Get_Movie_Duration_Seconds(QTMovie* movie);
double MOVIE__Get_Movie_Duration_Seconds(Movie movie);
// The QTMovie form when a QTMovie is given, else the Movie form; 0 when neither is given.
double MOVIE__Get_Movie_Duration_Seconds(QTMovie* qtMovie, Movie movie);
double GetMovieDuration_Seconds(Movie movie);
// value / scale; 0 when the scale is not above 0.
double MOVIE__Get_seconds_from_QTTime(QTTime time);
// The current time in seconds; 0 without a movie or with a scale that is not positive.
double GetMovieTime_Seconds(Movie movie);
// The time value of the seconds: the integer part of scale x seconds + 0.5.
TimeValue TimeValue_from_Seconds(double seconds, TimeScale scale);
// Moves the movie to the seconds, as a time value made 0 when negative and the duration when past
// it. 0, or -1 without a movie.
SInt32 SetMovieTime_Seconds(Movie movie, double seconds);

// The ratio of width to height of the rectangle, snapped to exactly 4/3 or 16/9 when it lies
// within 0.1 of either; 4/3 for an empty rectangle.
double MOVIE__Get_Ideal_movie_ratio(const Rect& box);
// The same for a width and height of any size (a rectangle holds only 16-bit sides); 4/3 when
// either is not above 0.
double MOVIE__Get_Ideal_movie_ratio(double width, double height);
