// Movie handles, loading and time: opening movies from disk or empty, the QTMovie partner of a
// movie toolbox movie, movie times in seconds, and the idle and error hooks called after movie
// operations. Movies open fully loaded, so the waits end at once. Main thread.
#pragma once

#include "platform/appkit/views/view.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/files.h"

// A new movie of the file at path (owned by the caller) with the loops and deinterlace attributes,
// opened inactive-for-playback, synchronously, active; idling off. Null path: a new empty movie
// with the default attributes. Null when the file holds no movie (a diagnostic line).
QTMovie* QTMOVIE__Open_Movie_from_Disk(CFStringRef path, bool loops, bool unused, bool deinterlace);
// A new empty, editable movie (owned by the caller); the flag changes nothing.
QTMovie* QTMOVIE__New_Movie(bool unused);
// 0 when the movie is fully loaded; -1 for a null movie or one whose loading failed.
SInt32 QTMOVIE__Wait_until_fully_loaded(QTMovie* movie);
// Turns the movie's idling off; it is loaded already.
void KQWaitForAMaximumOf10SecondsWhileTryingToLoadMovie(QTMovie* movie);

// A new, inactive movie of the movie file (the caller disposes of it); null when the file is
// missing or holds no movie, or the file cannot be opened or closed. The file is closed again.
Movie Open_Movie_from_Disk(const FSSpec* file, SInt16* fileRefNum, SInt16* resId);
Movie Open_Movie_from_Disk(const FSSpec* file);
Movie Open_Movie_from_Disk(const FSRef* file);

bool KQQTMovie_is_Movie_Valid_401(QTMovie* movie);
// Does nothing: the movie view draws the current frame by itself.
void QTMOVIE__StepForward_and_BackWard_to_redraw_movie(NSView* movieView, SInt32 count);

// The QTMovie of the first window in the window list that shows the movie (movie display, instance
// edit and source movie windows); null when none does. The two-argument form also gives the movie
// view of a source movie window (null for the other kinds; the source movie window has no movie
// view yet, so it is null too).
QTMovie* QTMOVIE__get_partner_from_class(Movie movie);
QTMovie* QTMOVIE__get_partner_from_class(Movie movie, NSView** movieView);

// Seconds (value / scale; 0 for a null movie or a scale that is not positive).
double KQMovieGetDuration(QTMovie* movie);
double KQQTMovieGetDurationSeconds(QTMovie* movie);
double KQMovieGetCurrentTime(QTMovie* movie);
double KQQTMovieGetCurrentSeconds(QTMovie* movie);
// The QTMovie's current time when it is given, else the movie's.
double MOVIE__Get_Current_Time_Seconds(QTMovie* qtMovie, Movie movie);
double MOVIE__Get_Current_Time_Seconds(Movie movie);
double Get_Movie_time_seconds(Movie movie);
double GetMovie_current_time_In_seconds(Movie movie);

// Sets the time within 0 .. duration (SetMovieTime_Seconds); 0, or -1 for a null movie.
double MOVIE__Set_Movie_Time(Movie movie, double seconds);
// Sets the time value (integer part of scale x seconds + 0.5) of the QTMovie when given, else of
// the movie (a negative value made 0); the QTMovie's time is passed on unclamped.
void MOVIE__SetMovieTimeValue_Seconds(QTMovie* qtMovie, Movie movie, double seconds);

// Clears the sticky movie error when it is the code.
void NSLog_Movie_Error_Clear_Sticky_Value(OSErr code);
// 0; changes nothing.
SInt32 NSLog_Movie_Error(CFStringRef text = nullptr);
// Gives the movie its time (it stops at its end or loops). Off the main thread it only logs one line
// and leaves the windows alone.
void MoviesTask_(Movie movie, long unused);
// Hooks kept for older callers; they do nothing.
void Movie_Tasks(long unused);
SInt32 MCIdle_(void* movieController);
SInt32 MCIdle_(SInt32 count, void* movieController);
SInt32 LoadMovieIntoRam_forward(Movie movie, double seconds, long unused);
