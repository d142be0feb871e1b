// Readers of the text tracks that a movie made from instances carries for each of its stretches.
// Main thread.
#pragma once

#include "platform/media/movie.h"

// The playback rate stored for the stretch playing at movieSeconds (the movie's end when later): the
// text of the playback-rate track's sample as a number (leading blanks skipped, other or endless
// text 0). -1 without a movie, that track or a text; a negative error when the sample cannot be read.
double TEXT_TRACK__Get_Custom_Playback_Rate_at_time__1002(double movieSeconds, Movie movie);

// What to add to the movie time at movieSeconds to get the time in the source movie of the
// instance that stretch was cut from: the "instance_start" of the instance text track's sample
// minus that sample's start. -1 without a movie, that track or its media (or when the sample has
// no text); a negative error when the sample cannot be read.
double TEXT_TRACK__Get_Original_Instance_Start_Time_given_Movie_Time(double movieSeconds, Movie movie);
// The number of sample searches that walk the track's samples and edges (at least 1); 0 for no
// track, a track of duration 0 or one without media.
unsigned long MOVIE_TRACK___Count_Interesting_Times_in_Track(Track track);
