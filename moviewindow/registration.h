#pragma once

// Registers the movie windows (their kinds, makers and undo), the maker of movies from timeline
// instances, the analytics' lookup of the front instance edit movie's source type, and the movie
// sizes of the sheets' placements beside the movies.
void registerMovieHooks();
