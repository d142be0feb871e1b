#pragma once

// Fills MovieServices (movie/services.h): the movie view's angle, menu, wheel and overlay handling,
// the instance edit movie window's openers, the source movie windows' movies and the companion's
// movie time.
void registerMovieServices();
