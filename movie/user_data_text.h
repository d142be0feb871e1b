// User-data texts of movies and tracks: named entries such as the grid of a multi-angle
// ("spliced") movie ("SP_H", "SP_V", and the positions "SP_P"), the user proportions ("PR_H",
// "PR_V"), the standard cell size ("SC_H", "SC_V"), the zoom marks ("ZOOM", "ZOOC") and the
// instance information ("U_IN"). Each entry is item 1 of its key, region 0, in the stored form its
// key has: UTF-16 (a byte-order mark, then units in machine order), UTF-8, or 8-bit bytes. Track
// numbers are read tolerantly: any of the three forms, and a missing or non-numeric entry reads as
// 0. Video tracks are those of media type 'vide' or 'MPEG'.
#pragma once

#include "platform/media/movie.h"
#include "platform/cf/string.h"
#include "platform/media/qtmovie.h"

#include <string>
#include <vector>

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

// ---- Entries by key ----
// Every entry is item 1 of its key, region 0. Results: 0; -1 null target (the movie writers of
// strings also for a movie without user data); -2 no user data; -4 key absent. String outputs
// must be null on entry (else -1, nothing read); the caller releases them. A null string writes
// nothing. Characters an encoding lacks become "?" on movies and a blank on tracks.

// Writers. The default form is UTF-16; the length-prefixed forms store the 8-bit bytes. "U_IN" on a
// movie stores the path of a new temporary UTF-8 ".txt" file that holds the text (-1 when that file
// cannot be written, the movie untouched).
SInt32 USER_DATA_TEXT__Set_Movie_Text(Movie movie, OSType key, CFStringRef text);
SInt32 USER_DATA_TEXT__Set_Movie_Text_cf__1005(Movie movie, OSType key, CFStringRef text, CFStringEncoding encoding);
SInt32 USER_DATA_TEXT__Set_Movie_Text(Movie movie, OSType key, ConstStr255Param text);
SInt32 USER_DATA_TEXT__Set_Movie_Double(Movie movie, OSType key, double value, SInt32 decimals);
SInt32 USER_DATA_TEXT__Set_Movie_Double_1005(Movie movie, OSType key, double value, SInt32 decimals,
                                            CFStringEncoding encoding);
SInt32 USER_DATA_TEXT__Set_Movie_Track_Text(Track track, OSType key, CFStringRef text);
SInt32 USER_DATA_TEXT__Set_Movie_Track_Text_cf__1005(Track track, OSType key, CFStringRef text,
                                                    CFStringEncoding encoding);
SInt32 USER_DATA_TEXT__Set_Movie_Track_Text(Track track, OSType key, ConstStr255Param text);
SInt32 USER_DATA_TEXT__Set_Movie_Track_Text(Track track, OSType key, double value, SInt32 decimals);
SInt32 USER_DATA_TEXT__Set_Movie_Track_Text(Track track, OSType key, SInt32 value);
SInt32 USER_DATA_TEXT__Set_Movie_Track_Double_1005(Track track, OSType key, double value, SInt32 decimals,
                                                  CFStringEncoding encoding);
// The 8-bit bytes on the movie and on each of its video tracks.
SInt32 USER_DATA_TEXT__Set_MOVIE_and_TRACK_Text(Movie movie, OSType key, ConstStr255Param text);

// Readers. A text that does not decode leaves the output null with 0. "U_IN" through the default
// movie reader gives the content of the file whose path is stored, read only from the temporary
// folder and up to a size limit; otherwise -4 with the stored path as the output. Length-prefixed
// outputs hold at most 255 bytes, a final 0 byte dropped, and are empty on failure. Number outputs
// are 0 on failure; the track number reader takes any stored form and reads an absent or
// non-numeric entry as 0 with result 0.
SInt32 USER_DATA_TEXT__Get_Movie_Text_cf(Movie movie, OSType key, CFStringRef* text);
SInt32 USER_DATA_TEXT__Get_Movie_Text_cf(Movie movie, OSType key, CFStringRef* text, CFStringEncoding encoding);
SInt32 USER_DATA_TEXT__Get_Movie_Text(Movie movie, OSType key, StringPtr text);
SInt32 USER_DATA_TEXT__Get_Movie_Double(Movie movie, OSType key, double* value);
SInt32 USER_DATA_TEXT__Get_Movie_Double__1005(Movie movie, OSType key, double* value, CFStringEncoding encoding);
SInt32 USER_DATA_TEXT__Get_Movie_Track_Text(Track track, OSType key, CFStringRef* text);
SInt32 USER_DATA_TEXT__Get_Movie_Track_Text(Track track, OSType key, CFStringRef* text, CFStringEncoding encoding);
SInt32 USER_DATA_TEXT__Get_Movie_Track_Text(Track track, OSType key, StringPtr text);
SInt32 USER_DATA_TEXT__Get_Movie_Track_Text(Track track, OSType key, double* value);

// Removers: item 1 of the key; the platform's result for tracks. The all-tracks form removes the
// key from every track (0, or -1 for a null movie).
SInt32 USER_DATA_TEXT__Remove_Movie_Text(Movie movie, OSType key);
SInt32 USER_DATA_TEXT__Remove_Movie_Track_Text(Track track, OSType key);
SInt32 USER_DATA_TEXT__Remove_Movie_Track_Text_from_ALL_Tracks(Movie movie, OSType key);
// On every video track: the integer part of the source key's number under the destination key.
SInt32 USER_DATA_TEXT__CopyValuesOfTrackType(QTMovie* qtMovie, OSType sourceKey, OSType destinationKey);
// 1 when the track carries layout information ("FULL", "PR_H", "PR_V", "SP_P", "SP_H", "SP_V" not
// 0, or any of those or "U_ID" not empty), else 0.
SInt32 USER_DATA__Track_Contains_User_Data_info(Track track);
// -1 when one of the movie's "PR_H", "PR_V", "U_ID", "SC_H", "SC_V" holds text; else 1 when a track
// carries layout information; else 0 (also for null). Any value but 0 means yes.
SInt32 USER_DATA__Movie_Contains_User_Data_info(Movie movie);

// Proportions "PR_H" x "PR_V" of a movie, read in any stored form: both outputs 0 and -1 when either
// is missing.
SInt32 USER_DATA_TEXT__Get_Movie_Proportions_Info(Movie movie, double* width, double* height);
// The proportions when both are present and non-zero (0); else the box size, with -1 when the
// entries were missing. 0 x 0 and 0 for a null movie.
SInt32 MOVIE__Get_Proportions_best_method(Movie movie, double* width, double* height);

// Printing: a run of text in one colour; the printers append to a list of runs.
struct UserDataTextRun {
    std::string text;   // UTF-8
    RGBColor colour;
};
// Appends a carriage return, then per key in the order of the user data: ",  " before all but the
// first, the key in blue, a blank and the entry's first 255 bytes (8-bit text) in black. -1 null
// target; -2 no user data; for a track without entries -4 and nothing appended.
SInt32 USER_DATA_TEXT__Print_Movie_User_Data(std::vector<UserDataTextRun>* text, Movie movie);
SInt32 USER_DATA_TEXT__Print_Movie_Track_User_Data(std::vector<UserDataTextRun>* text, Track track);

// The integer part of the track's spliced position "SP_P" (non-zero for a cell of a multi-angle
// layout); 0 without a track or position.
SInt32 USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(Track track);
