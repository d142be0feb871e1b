#pragma once

// Registers the window kinds (ui/window_kind.h) of the instance edit movie, full-screen movie and
// output windows.
void registerMovieWindowKinds();
