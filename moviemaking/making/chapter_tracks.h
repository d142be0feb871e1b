// Chapters of a made movie. The layout and the track writer are members of the preparation list
// (movie/prep_items.h); these place the chapter track and read its times back. Main thread.
#pragma once

#include "platform/media/movie.h"

#include <vector>

// Makes the chapter title track (layer 12292) the chapter track of every video track ('chap'
// reference) and enables it; the track, null when the movie has none.
Track MADE_MOVIE__Make_Chapter_Track_of_Video(Movie made);
// The starts of the chapters of the first video track's chapter track as proportions of the
// movie's duration, at most 1000; empty without a chapter track.
std::vector<double> MADE_MOVIE__Chapter_Start_Proportions(Movie movie);
