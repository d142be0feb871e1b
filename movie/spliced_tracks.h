// The places of a multi-angle ("spliced") movie's tracks: each track's position "SP_P" (from 1; 0
// when absent), the grid "SP_H" x "SP_V" it belongs to and the id "U_ID" of the angle it came from.
// A change of positions or grid is followed by the layout of movie_resize.h.
#pragma once

#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/quickdraw.h"

#include <vector>

// Writes "SP_P" = position, "SP_H" = across and "SP_V" = down (integers, UTF-16), then "U_ID" =
// the id's 8-bit bytes, on the track. 0; -1 for a null track.
SInt32 USER_DATA_TEXT__SPLICED_TRACKS__Set_SPLICED_TRACK_position_INFO(Track track, SInt32 position, SInt32 across,
                                                                       SInt32 down, ConstStr255Param uniqueId);
// Among the tracks of type1 or type2 at the position that end after 0 s, the one that ends last
// (the first of equals); null for position 0, a type1 of 0 or less, or none.
Track USER_DATA_TEXT__SPLICED_TRACKS__Get_Movie_Track_with_SPLICED_position_with_longest_END_Time(Movie movie,
                                                                                                  SInt32 position,
                                                                                                  OSType type1,
                                                                                                  OSType type2);

// The movie's video tracks ('vide' or 'MPEG'), in track order; with onlyWithDuration those of
// non-zero duration.
std::vector<Track> SPLICED_TRACKS__Video_Tracks(Movie movie, bool onlyWithDuration);

// ---- The grid and the positions of its cells ----
// A position p counts the cells row by row from 1: column (p - 1) mod across, row (p - 1) div across.

// The grid chosen for n positions: the table for 2 to 20 (4 x 2 for 8, 5 x 2 for 10, 4 x 4 for 16
// ...), across = the whole square root and down = n div across + 1 above 20; 1 x 1 below 2.
void TRACK_ARRANGEMENT__Grid_for_Number_of_Positions(SInt32 n, SInt32* across, SInt32* down);
// The largest position over the video tracks of non-zero duration; 1 when they have none, 0 when
// there is no such track.
long USER_DATA_TEXT__SPLICED_TRACKS__Get_Maximum_SPLICED_POSITION_ACROSS__804(Movie movie);
// The largest position over the video tracks of any duration; 0 when none has one. The QTMovie is
// taken when given, else the movie.
long MOVIE_RESIZE__VGetMaximunSplicedPosition(QTMovie* qtMovie, Movie movie);
// Moves the tracks of the media type with non-zero duration at the position together, so that the
// earliest of them starts at seconds (offsets stay at least 0). Nothing for position 0. 0.
SInt32 USER_DATA_TEXT__SPLICED_TRACKS__Set_track_in_SPLICED_POSITION_to_relative_OFFSET(Movie movie, OSType mediaType,
                                                                                      SInt32 position, double seconds);
// The first video track of non-zero duration at the position; null for 0 or none.
Track USER_DATA_TEXT__SPLICED_TRACKS__Get_Movie_Track_with_SPLICED_position(Movie movie, SInt32 position);
// The full-size rectangle of the position: the cell size "SC_H" x "SC_V" moved to the cell of the
// grid in force. 0; -1 with the empty rectangle for a null movie.
SInt32 USER_DATA_TEXT__Calculate_FULL_SIZE_Track_Rect_from_user_data(Movie movie, SInt32 position, Rect* rect);
// Writes the grid chosen for the movie's number of positions; nothing without video tracks.
void TRACK_ARRANGEMENT__SetSuitableHorizontalAndVerticalMaximumTrackPositionsGiveTotalNumberOfTracks(QTMovie* qtMovie);
// Every video track at position `from` gets position `to`. Nothing for a null movie.
void USER_DATA_TEXT__ChangeSplicedPositions(QTMovie* qtMovie, SInt32 from, SInt32 to);
// After the source's video tracks were appended to the destination as its video tracks k, k + 1 ...
// (counted from 0), destination track k + i gets position k + max(1, position of source track i).
// A missing track is logged and skipped. 0.
SInt32 USER_DATA_TEXT__ReadjustTrackPositionToReflectPositionInOriginalMovie(QTMovie* destination, QTMovie* source,
                                                                           SInt32 k);
// The first track at position a moves to position b; the first tracks at the positions between shift
// one place towards a. Nothing when a equals b, either is 0 or the movie is null. 0.
SInt32 MOVIE_RESIZE__USER_DATA_TEXT__Move_User_Track_SPLICED_Positions__y701(Movie movie, SInt32 a, SInt32 b);
// The position of the first video track of non-zero duration whose rectangle in the movie holds the
// point (movie coordinates, edges included), with the track; 0 (track null) when there is none.
// A click in a movie view is brought to movie coordinates by its view (MOVIE_VIEW__Movie_Point_under).
SInt32 USER_DATA_TEXT__SPLICED_TRACKS__Get_Spliced_Track_Clicked_in__803(Point point, Movie movie, Track* track);
// The same.
SInt32 USER_DATA_TEXT__SPLICED_TRACKS__Get_Spliced_Track_Clicked_in(Point point, Movie movie, Track* track);
// The grid of a stacked movie of n angles: down 1 for n up to 3; 2 for 4, 5, 6, 8 and 10; 3 for 7, 9
// and above 10; across = n / down rounded up. 0; -1 with 0 x 0 for n <= 0.
SInt32 Get_Vertical_Frames_given_total_number_of_movies(long n, long& across, long& down);
