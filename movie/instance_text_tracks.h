// Readers of the text tracks that a movie made from instances carries for each of its stretches.
// Main thread.
#pragma once

#include "platform/media/movie.h"

// The playback rate stored for the stretch playing at movieSeconds (the movie's end when later): the
// text of the playback-rate track's sample as a number (leading blanks skipped, other or endless
// text 0). -1 without a movie, that track or a text; a negative error when the sample cannot be read.
double TEXT_TRACK__Get_Custom_Playback_Rate_at_time__1002(double movieSeconds, Movie movie);
