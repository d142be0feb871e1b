// Starting movies sensibly: the test whether a movie stands within 0.1 s of its end, the start
// that first rewinds a movie at its end, the start of the front movie window's movie, the walk
// over the movies of all movie windows, the preferred rate of a QTMovie and the hold-to-play
// single-frame command. Null movies and windows are accepted and do nothing. Main thread only.
#pragma once

#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// 1 when the movie stands within 0.1 s of the end of its active segment (wholeMovieOnly 0) or of
// the movie (otherwise); a time past the end counts as close. 0 for a null movie.
SInt32 MOVIE__Is_Movie_Close_To_end(Movie movie, long wholeMovieOnly);
// Without a QTMovie the Movie form. With one: at its end with looping allowed, every movie stops
// and it goes to its beginning; then it starts unless it stands at its end without looping.
void MOVIE__Start_Movie_with_restart(QTMovie* qtMovie, Movie movie);
// A movie at its end (looping allowed, or not shown in a source movie window) stops all movies
// and goes to its beginning; then it starts when it does not play. Nothing without a front window.
void MOVIE__Start_Movie_with_restart(Movie movie);
// Starts the front movie window's movie; a movie display window's movie at its end is first
// moved to its beginning. 0; -1 when a source movie window's timeline refuses to prepare it.
SInt32 Prepare_and_Start_Front_Movie(long keepInPlace);
// The movie of the first movie window (types 5, 7, 114, front to back) after the window that
// shows the movie given (the first one for null); window is set to that window or null.
Movie Get_next_Movie(Movie movie, WindowRef& window);
// The play hints of the movie from the preferences, through the window that shows it.
SInt32 MOVIE__Set_Play_Hints__(Movie movie);
// Sets the play hints of the movie of a movie display or source movie window as its controller
// starts it. 0, or -1 when the window does not exist.
SInt32 Do_Custom_StartUp_for_Movie_Window_from_Movie_Controller_Intercept(WindowRef window);
// 1 when either is given.
SInt32 KQMovieDoesItExist(QTMovie* qtMovie, Movie movie);
// Makes the movie editable and sets its preferred rate, unless it is that rate already.
void KQMovieSetPreferredRate(QTMovie* qtMovie, float rate);
void KQMovieSetPreferredRateToDefault(QTMovie* qtMovie);
// Plays the front movie in the direction (1 forwards, -1 backwards) while the key that started it
// stays down; J turns it backwards and L forwards. It stops once the key is released, its time
// has stopped moving for 0.25 s or it has moved more than 0.25 s past the last refresh. 0.
SInt32 Play_Front_Movie_single_frame_forwards_or_backwards(SInt32 direction);
