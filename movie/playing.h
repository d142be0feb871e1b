// Playing movies: starting and stopping, the rate (every rate change of a QTMovie goes through
// kqSetRateOrPlay), whether a movie plays, looping back to the start, the front-movie commands of
// the main menu, the active segment and the play hints of video media. Null arguments give the
// results listed and show nothing to the user. Main thread only.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"
#include "platform/cf/types.h"

// The category QTMovie(play); the receiver is the first argument.
class QTMovie_play {
public:
    // 1 plays the movie, 0 stops it; any other rate goes to the movie's live board when it has
    // one, else to the movie.
    static void kqSetRateOrPlay(QTMovie* self, float rate);
};

// Starts the movie at its preferred rate through kqSetRateOrPlay: 0, or -1 for a null movie.
SInt32 MOVIE__start_QT(QTMovie* qtMovie);
// Starts the movie's QTMovie (the one of the window that shows it) at its preferred rate; a movie
// that no window shows as a QTMovie is not started. 0.
SInt32 MOVIE__start(Movie movie);
// 1 for a null movie, -1 for an empty one; otherwise starts it (through its window's QTMovie when
// a window shows it, else the movie itself) and answers 0.
SInt32 StartMovie_(Movie movie);
SInt32 StartMovie_with_PreRoll(Movie movie);
SInt32 Start_Movie_during_Capture(Movie movie);

// Whether a movie plays: through its QTMovie partner when a window shows one, else its own rate
// or the fake play that steps it.
Boolean MOVIE__Is_Movie_Playing(Movie movie);
// With a QTMovie the rate of its live board (or of the movie) is not 0; else the Movie form.
Boolean MOVIE__Is_Movie_Playing(QTMovie* qtMovie, Movie movie);
Boolean MOVIE__Is_Movie_Playing_during_Capture(Movie movie);
// Whether the movie of the front movie window plays; false without one.
Boolean MOVIE__Is_Front_Movie_Window_Playing();
// The movie that the fake fast play steps now; null when none runs.
extern Movie g_FAKE_FAST_MOVIE_PLAY___movie_is_currently_fake_playing;

// Looping: the loop option of the floating toolbar; for a movie, its own loop state, else true in
// a windowed movie display window (or one without object) and false in any other window.
bool allowLoopingBackToTheStartOfTheMovie();
bool allowLoopingBackToTheStartOfTheMovie(QTMovie* qtMovie);
Boolean KQGetMovieLoopingState(QTMovie* qtMovie);
void KQSetMovieLoopingState(QTMovie* qtMovie, Boolean loops);

// The front-movie commands "Play movie", "Play backwards", "Stop movie" and the volume steps of
// "Increase movie volume" / "Decrease movie volume" (volume kept within 0 to 1). All answer 0.
SInt32 Movie_Play_Forwards();
SInt32 Movie_Play_Backwards();
SInt32 Movie_Stop();
SInt32 QTMOVIE__Change_Front_Movie_Volume(double step);

// The active segment, in the movie's time scale. The getter reports no segment as start 0 and the
// whole duration; the setter clears the segment for start -1 or a start of 0 or less with the
// whole duration, cuts a segment that runs past the end, and leaves a start at or past the end
// alone. 0, or -1 for a null movie.
SInt32 GetMovieActiveSegment_(Movie movie, TimeValue* start, TimeValue* duration);
SInt32 SetMovieActiveSegment_(Movie movie, TimeValue start, TimeValue duration);

// Sets (on) or clears the hint bit in the media play hints of every video track. The single-field
// hint is left alone for a movie whose first video track is 288 lines high or less. 0, or -1 for
// a null movie.
SInt32 Set_Play_Hints(Movie movie, Boolean on, long hint);
SInt32 Set_Play_Hints_Single_Field(Movie movie, Boolean on);
SInt32 Set_Play_Hints_High_Quality(Movie movie, Boolean on);
// The single-field and deinterlace hints from the Movies preferences "use_single_field" and
// "deinterlace", and the high-quality hint off, on the QuickTime movie. 0.
SInt32 MOVIE__Set_Play_Hints_for_Preferences(QTMovie* qtMovie, Movie movie);
SInt32 QTMOVIE__Set_Full_Screen_Movie_to_Quality_and_Field_to_Preferences(QTMovie* qtMovie, Movie movie);

// Stores each movie display window's current time (movie units) in its last_Seen_Time and
// answers whether at least one of them had not moved since the previous call.
Boolean Is_There_an_Instance_Movie_with_same_time_as_last_time_checked_and_not_playing();

// Sets the started-by-hand flag of the timeline of the window (null: the keyboard-control window):
// a source movie window's timeline or a timeline window's own.
void KQSetMovieWasStartedManually(NSWindow* window, bool flag);

// Posted at each tick of a movie display's time display while it shows, with its window as the
// object, so that what follows the movie's time (linked sheet rows) keeps up.
extern const CFStringRef KQMovieDisplayTimeTickNotification;

// The front-most movie display window that is a full-screen presentation, or null.
NSWindow* KQGetFrontFullScreenMovieWindow();
// The current time in seconds of the front full-screen movie; 0 when none shows.
double KQFrontFullScreenMovieTime();
// Brings the front full-screen movie to the current time of the movie display window given
// (twice, dispatching an event between); nothing for the full-screen window itself, other window
// types, or a call made while one runs.
void KQSynchronizeFullScreenMovieWithInstanceMovieTime(NSWindow* window);
