#pragma once

// Registers the movie windows (their kinds, makers and undo) and the maker of movies from
// timeline instances.
void registerMovieHooks();
