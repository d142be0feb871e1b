// Full-screen presentation of a movie: a movie display window over the whole of the screen chosen
// for full-screen output (q_full_screen), above the other windows, playing the movie from where it
// stands (from its beginning when it stands at its end), placed by the Movies preference
// "present_movie_proportions" above the display's controller bar.
// Escape or Option-space (FULL_SCREEN__Handle_Key) or closing the window ends it. While one is shown,
// g_FULL_SCREEN__MOVIES_ON is 1. Main thread only.
#pragma once

#include "movie/movie_display_state.h"
#include "platform/media/movie.h"
#include "platform/toolbox/window.h"

// The presentation behind FULL_SCREEN__Present_Movie (movie/movie_display_state.h).
WindowRef presentMovieFullScreen(QTMovie* qtMovie, Movie movie, SInt32 option);
// Escape (without Control) or space with Option in a full-screen presentation window ends it:
// true when the key was taken. Modifiers are the event's carbon modifiers.
bool FULL_SCREEN__Handle_Key(WindowRef window, UInt16 keyCode, UInt32 modifiers = 0);
