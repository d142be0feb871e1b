// The movie commands that change the front movie's picture or join the open instance movies:
// rotating by 90 degrees, flipping left to right, overlaying or splicing two instance movies and
// combining all of them into one. A rotated or flipped picture is written through the platform's
// exporter into a new movie file in the private temporary folder and shown in place of the old
// one; such a file is removed once no window plays it and no export runs (after the next turn is
// shown, or when its window closes), and with the folder at quit. An instance movie is a movie
// display window of variation 1. Main thread.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/media/movie.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"

// "Rotate movie 90 degrees": the front movie's picture turned a further 90 degrees clockwise, written
// as a row of the export list (progress, Cancel) and shown in place of the front movie once written.
// 0 when the export started, or -1 without a front movie, without exactly one video track (two or
// more are told to the user) or when the export cannot start (told).
SInt32 KQMovieRotateFrontMovie90Degrees();
// The video tracks of non-zero duration ('vide', else 'MPEG'): 0 for exactly one, -1 otherwise,
// with a message for two or more (text of the rotation or the flip).
SInt32 KQWarnIfThereIsMoreThan1VideoTrack(Movie movie, ConstStr255Param message);
// The rotation count of a movie window (movie display, source movie, instance edit movie): 0 until
// rotated, one more for every rotation; any other window is a failed expectation and reads 0.
void KQRememberTheNumberOfTimesWindowHasBeenRotated90Degrees(NSWindow* window, SInt32 count);
SInt32 KQGetTheNumberOfTimesWindowHasBeenRotated90Degrees(NSWindow* window);
// The rectangle turned about its top-left corner: right = left + height, bottom = top + width.
Rect KQRotateRect90Degrees(Rect rect);
// The movie is halved while its box is wider than 600 points or its window larger than the main
// screen's available area (at most four times); the window is then moved onto that screen.
void KQDecreaseMovieSizeIfItIsTooBig(NSWindow* window);

// "Flip movie horizontally": the front movie's picture mirrored left to right, written and shown as
// rotating does. 0, or -1 as for rotating.
SInt32 Flip_movie_horizontally();

// "Overlay instance movies" (splice 0) and the spliced form (1): the two front instance movies from
// their current times, as long as the shorter rest, in a new movie display window. 0 made; 1
// nothing made; -1 fewer than two instance movies.
SInt32 Overlay_or_Splice_Instance_Movies(SInt32 splice);
// The made movie's two 'vide' tracks take the larger width and height (a height below half the
// width counts double), side by side when splicing; the box follows. 0, or -1 unless every movie is
// given and the made movie has exactly two 'vide' tracks.
SInt32 Equalize_Track_Size_in_Spliced_or_Overlay_Movie(Movie first, Movie second, Movie made, SInt32 splice);
// A box wider than the main screen's available width less 100 is scaled down to it about its
// top-left corner. 0, or -1 without a movie.
SInt32 Shrink_Movie_to_fit_screen(Movie movie);
// Every sound track of non-zero duration plays at full volume. 0, or -1 without a movie.
SInt32 Set_All_Sound_Tracks_to_Max_Volume(Movie movie);

// "Combine instance movies": every movie display window's movie, front to back, appended whole to a
// new instance movie. 0 (also when there is nothing to combine), 1 when the window cannot be made.
SInt32 Combine_instance_movies();

// Movie display windows whose movie has exactly one video-family track.
SInt32 Number_Of_Instance_Movies_with_1_video_Track();
// Movie display windows of variation 1.
SInt32 Number_Of_Instance_Movies_not_spliced_or_overlay();
// The movie of the n-th (from 1, front first) movie display window of variation 1; null when none.
Movie Get_Nth_Instance_Movie_open_not_spliced_or_overlay(SInt32 n);
