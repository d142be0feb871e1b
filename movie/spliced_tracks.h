// The places of a multi-angle ("spliced") movie's tracks: each track's position "SP_P" (from 1; 0
// when absent), the grid "SP_H" x "SP_V" it belongs to and the id "U_ID" of the angle it came from.
#pragma once

#include "platform/media/movie.h"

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
