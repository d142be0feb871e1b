#pragma once

// Registers the movie windows' kinds, closing and undo, and the printing of the output windows.
void registerMovieHooks();
