// A running full-screen presentation keeps the window its movie came from (its synchronized
// window: an instance edit movie, a source movie window or another movie display) in step, stops
// the other movies that play meanwhile, and posts its time for the time overlay. Driven by the
// application's null events; main thread.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/windows/window.h"

// Posted while a presentation plays: "movie_time__seconds" (number) and "movie_time_as_string".
extern const CFStringRef NOTIFICATION__FULL_SCREEN_Movie_Time;

// The slave's time becomes the master's + 0.001 s when forced or when they are more than 0.01 s
// apart. The QTMovie form logs a line for one movie given as both.
void KQFullScreenSetTheSynchronizedTime(Movie master, Movie slave, bool force);
void KQFullScreenSetTheSynchronizedTime(QTMovie* master, QTMovie* slave, bool force);
// Both movie display windows with objects: the slave's movie follows the master's, its
// controller redrawn.
void KQ_FULL_SCREEN_Handle_SYNCHRONIZATION_with_Movie_Display(WindowRef master, WindowRef slave, bool force);
// A moving movie stops.
void KQ_stop_movie_if_required(QTMovie* movie);
// At most every 2 s: 0.2 s later every movie display that is no presentation, instance edit movie
// and source movie window stops, unless it plays the presented movie itself.
void KQ_FULL_SCREEN_Stop_any_OTHER_playing_movies();
// The synchronisation of the presentation window (throttled to 0.03 s, 0.25 s with Shift, 1 s
// with Control, none with Option, unless forced; skipped while g_temp_disable_… counts down). 0.
SInt32 FULL_SCREEN__Handle_SYNCHRONIZATION_with_slave_movie(WindowRef window, bool force);
// The kind that forces a time notice.
inline constexpr SInt32 kFullScreenTimeNoticeForced = 10;
// Posts NOTIFICATION__FULL_SCREEN_Movie_Time for a presentation window: at most every 0.01 s and,
// while the time stands, every 50th call; kind 10 forces it. The text follows the "Overlay text"
// preference "Full_Screen_time_window__time_output_radio_button_options": 2 the movie's timecode,
// otherwise its time; "Display_whole_seconds" drops the hundredths. 0.
SInt32 NOTIFICATION__post_FULL_SCREEN_Time_notification(NSWindow* host, WindowRef window, SInt32 kind);
// The running presentation's window; null when none.
WindowRef FULL_SCREEN__Presentation_Window();
// While a presentation is the front movie display window, tells the system that the user is active
// (at most every 3 s), so that the display does not sleep. 0.
SInt32 FULL_SCREEN__Handle_Extra_Events();
// At most every 10 ticks: while the pointer rests on one point over the window and the movie plays,
// the rest is added up, and once it passes the seconds the pointer hides until it moves. 0.
SInt32 Obscure_Cursor_if_over_Window_and_playing_and_not_moved_cursor(NSWindow* window, WindowRef windowRef, Movie movie,
                                                                     double seconds);
// The null-event work of a running presentation: its synchronisation, its time and keeping the
// display awake.
void FULL_SCREEN__Do_Presentation_Null_Events();
