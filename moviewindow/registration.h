#pragma once

// Registers the movie windows (their kinds, makers and undo), the maker of movies from timeline
// instances and the movie sizes of the sheets' placements beside the movies.
void registerMovieHooks();
// Fills MovieServices (movie/services.h): the movie view's angle, menu, wheel and overlay handling
// and the instance edit movie window's openers.
void registerMovieServices();
