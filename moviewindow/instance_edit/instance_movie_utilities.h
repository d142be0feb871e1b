// The movie of a movie display window as a part of another movie: appended to its end, and its
// box. A missing movie or window, or a window that is not a movie display window, is a failed
// expectation and changes nothing. Main thread only.
#pragma once

#include "platform/media/movie.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/window_ref.h"

// Copies the window movie's settings to the movie, then inserts the whole window movie at the
// movie's end. A window movie of no length is warned of and not inserted.
void q_MOVIE_append_instance_movie_to_movie(Movie movie, WindowRef instanceMovieToAppend);
// The box of the window's movie; the empty rectangle when the window has no movie display object.
Rect q_MOVIE_get_movie_box_for_instance_movie(WindowRef instanceMovieWindow);
