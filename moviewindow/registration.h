#pragma once

// Registers the movie windows (their kinds, makers and undo), the maker of movies from timeline
// instances and the analytics' lookup of the front instance edit movie's source type.
void registerMovieHooks();
