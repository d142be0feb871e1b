// Media information of movies and tracks: frame rates, frame counts, data sizes, codecs, and the
// facts of a movie file on disk. A track's media is the stream its first played segment plays.
// Video tracks are those of media type 'vide' or 'MPEG'. Main thread.
#pragma once

#include "platform/media/movie.h"
#include "platform/toolbox/files.h"

// The measured rate g = the media's samples / its duration in seconds; 0 without media. *number is
// always set to 1; *expected = Get_expected_FPS.
double Get_FPS_frames_per_second(Track track, SInt32* number, double* expected);
// The nominal rate of g (Nominal_FPS_of_measured_rate); 0 without media.
double Get_expected_FPS(Track track);
// 29.97, 59.94, 25, 50, 25, 30 or 31 where the measured rate lies near one of them, else the rate.
double Nominal_FPS_of_measured_rate(double measured);
// The average measured rate of the 'vide' tracks (or, without any, the 'MPEG' tracks); *count is
// their number and *averageExpected the average nominal rate. 0 and 0 without video tracks.
double Get_Average_FPS_for_all_Video_Tracks(Movie movie, SInt32* count, double* averageExpected);
// *frames = the number of samples of the track's media (0 without media). 0.
[[nodiscard]] OSErr Get_Total_frames_for_Track(Track track, SInt32* frames);

// The track's media data size in megabytes (bytes / 1024 / 1024) over its duration; 0 for null.
double GetTrackSize_MB(Track track);
// The movie's media data size in megabytes (bytes / 1024 / 1024) over its whole duration; 0 for null.
double GetMovie_Size_MB(Movie movie);
// The size as text: "3.5 MB" below 10 MB, "12 MB" from there, "300 k" (megabytes x 1000) below
// 1 MB; "0 k" for null.
void GetMovie_Size_Formatted(Movie movie, StringPtr text);

// The codec of the first video track (with a duration, when onlyWithDuration): its name
// (length-prefixed), vendor and type. 0 when found, 1 otherwise (outputs cleared).
SInt32 GetMovie_Codec_Name_Number_Type(Movie movie, StringPtr name, OSType* vendor, OSType* type,
                                       bool onlyWithDuration);
SInt32 GetMovie_Codec_Type_and_Vendor_Numbers(Movie movie, OSType* type, OSType* vendor);
// The vendor code of the codec of the first video track with a duration; 0 for null or none.
OSType GetMovie_Vendor_Number(Movie movie);
// Clears the movie toolbox's sticky error when it is the code: 1, else 0.
SInt32 Clear_Movie_sticky_Error(OSErr code);

// Opens the movie file and reads its duration in seconds, the source size of its first video track
// that has a duration and, only when there is one, its logical box. Outputs cleared first. The
// result of closing the file (0), or the error of opening it.
[[nodiscard]] OSErr Get_Info_about_Movie_File(const FSSpec* file, SInt32* width, SInt32* height, Rect* box, double* seconds);

// Rectangles of a track: its clip region (its own picture, from the origin), its bounds and its
// display bounds (the picture placed in the movie by the track's matrix; no clipping is kept).
// 0; -1 with the empty rectangle for a null track or one without a picture.
SInt32 Get_Track_Clip_Region_Rect(Track track, Rect* rect);
SInt32 Get_Track_Bounds_Rect(Track track, Rect* rect);
SInt32 Get_Track_Display_Bounding_Rect(Track track, Rect* rect);
