// User-data texts of movies and tracks, as far as other subsystems use them so far: the grid of a
// multi-angle ("spliced") movie ("SP_H", "SP_V", and the positions "SP_P"), the user proportions
// ("PR_H", "PR_V"), the standard cell size ("SC_H", "SC_V") and the zoom marks ("ZOOM", "ZOOC").
// Each entry is item 1 of its key, region 0, in the stored form its key has: UTF-16 (a byte-order
// mark, then units in machine order), UTF-8, or 8-bit bytes. Track numbers are read tolerantly:
// any of the three forms, and a missing or non-numeric entry reads as 0. Video tracks are those
// of media type 'vide' or 'MPEG'. Results: 0, or -1 for a missing movie where said.
#pragma once

#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"

// across and down = the grid of the movie: the movie's own entries, raised to the largest of its
// video tracks'; 1 x 1 when the positions used (p = 0 or 1) fill less, 2 x 2 for p = 4; 1 x 1 for
// a movie with video tracks and no grid recorded. 0 x 0 without a movie. Returns 0.
SInt32 USER_DATA_TEXT__Get_MAXIUMUM_Horizontal_and_Vertical_Spliced_Tracks_Layout(Movie movie, SInt32* across,
                                                                                    SInt32* down);
// Writes "SP_H" (1 decimal) and "SP_V" (2 decimals), UTF-8, on the movie and its video tracks.
// -1 when the movie is missing or across or down is 0.
SInt32 USER_DATA_TEXT__SPLICED_TRACKS__Set_Maximum_Horizontal_spliced_tracks(Movie movie, SInt32 across, SInt32 down);
// Writes "PR_H" = width and "PR_V" = height (10 decimals, UTF-16) on the movie and its video
// tracks. The Cocoa movie is not used. Returns 0.
SInt32 USER_DATA_TEXT__Set_MOVIE_and_TRACK_Text_info_for_movie_PROPORTIONS(QTMovie* qtMovie, Movie movie, double width,
                                                                           double height);
// Writes "SC_H" and "SC_V" as 8-bit decimal integers on the movie (nothing without one). Returns 0.
SInt32 USER_DATA_TEXT__Set_STANDARD_Rescaled_PIXEL_Size_for_Single_Track(Movie movie, SInt32 width, SInt32 height);
// Every track whose "ZOOM" is not 0 gets "ZOOM" 0 and layer 0; likewise "ZOOC". Returns 0.
SInt32 USER_DATA_TEXT__ZOOM_TRACK__Turn_OFF_Zooming_for_all_tracks(Movie movie);
