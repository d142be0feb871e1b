#pragma once

// Registers the window kinds (ui/windows/window_kind.h) of the instance edit movie, full-screen movie and
// output windows.
void registerMovieWindowKinds();
