// Track dimensions of movies, as far as other subsystems use them so far.
#pragma once

#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"

// width and height = the largest source width and the largest source height over the movie's
// video tracks ('vide' or 'MPEG') that have a duration; a track whose height doubled is still
// below its width (one field of an interlaced source) counts with its height doubled. 0 x 0 when
// there is none or no movie.
void MOVIE_RESIZE__Get_Largest_Source_Media_Width_and_Height(Movie movie, SInt32* width, SInt32* height);

// Halves the rectangle's width and height together (keeping its top-left) while it is wider or
// taller than the largest screen; left alone when the screen or the rectangle is under 100 pixels
// high. 0.
SInt32 MOVIE_RESIZE__Rescale_Rect_to_be_less_than_Maximum_Screen_Rect__y702(Rect* rect);

// ---- Track layout from the stored layout ----
// The layout lives in user data (user_data_text.h, spliced_tracks.h): the grid, each track's
// position and zoom mark "ZOOM", the cell size "SC_H" x "SC_V", the user proportions "PR_H" x "PR_V".
// These steps turn it into track dimensions and matrices; the movie's natural bounds follow.

// The integer parts of the cell size "SC_H" and "SC_V". 0.
SInt32 USER_DATA_TEXT__Get_STANDARD_Rescaled_PIXEL_Size_for_Single_Track(Movie movie, SInt32* width, SInt32* height);
// The first zoom mark, over the video tracks in order, that is not 0 (0 when none). Makes the
// enabled state agree: with no mark every video track is enabled; otherwise a video track with a
// position is enabled exactly when its mark is above 0.
SInt32 USER_DATA_TEXT__ZOOM_TRACK__Does_Movie_Contain__a_ZOOM_IN_Track(Movie movie);
SInt32 disableMovieTracksWhenDisablePlayerAnglesInMovie(Movie movie);
// The number of positions 1 ... the largest whose track has a zoom mark other than 0.
SInt32 USER_DATA_TEXT__ZOOM_TRACK__Count_Zoomed_in_Tracks__1108(Movie movie);
// The track's cell among the zoomed tracks: the number of distinct marks m with 0 < m <= its own
// mark; 0 when its mark is below 1.
SInt32 USER_DATA_TEXT__ZOOM_TRACK__Get_Adjustmed_SPLICED_POSITION_for_track_given_some_tracks_are_zoomed_in_on__1109(
    Movie movie, Track track);
// Every video track's zoom mark becomes its position. 0.
SInt32 USER_DATA_TEXT__ZOOM_TRACK__QT_Set_All_tracks_to_ZOOMED_in_on(QTMovie* qtMovie);

// Every video track gets the identity matrix and width x height; a text track wider than width is
// narrowed to it. 0.
SInt32 MOVIE_RESIZE__set_all_Track_Dimensions(QTMovie* qtMovie, Movie movie, SInt32 width, SInt32 height);
// The proportions "PR_H" x "PR_V" of the movie, else of its first video track that has both, else
// the cell size; 0 when both are found non-zero. -1 with 0 x 0 without a movie.
SInt32 USER_DATA_TEXT__Get_Movie_Proportions_OR_First_Track__Info(Movie movie, double* width, double* height);
// Cell size = the largest source size with its width brought to the proportions (from the box when
// there are none), stored as "SC_H" x "SC_V" and given to every video track. 0.
SInt32 MOVIE_RESIZE__Rescale_all_Track_Dimensions_to_largest_SOURCE_Dimensions_and_USER_PROPORTION_info(
    QTMovie* qtMovie, Movie movie);
// Places every video track in its cell of the grid (among the zoomed ones when some are zoomed in;
// nothing with exactly one zoomed in); a track marked "FULL" covers the whole grid. 0.
SInt32 MOVIE_RESIZE__Rescale_all_Track_Dimensions_to_fit_SPLICED_Tracks(QTMovie* qtMovie, Movie movie);
// Places the instance-notes text tracks (layers -12400 + n, then -12800 + n, n = 0 ... 29) one
// under the other below the picture and enables them: the number placed.
SInt32 MOVIE_RESIZE__Reposition_TEXT_TRACKS__for_INSTANCE_NOTES_tracks__907(QTMovie* qtMovie, Movie movie);
// The track steps of the master resize: proportions, grid, text tracks; run again once when text
// tracks were placed. 0; -1 when both are null.
SInt32 MOVIE_RESIZE__Lay_out_Tracks_using_USER_DATA_TEXT_information(QTMovie* qtMovie, Movie movie);
