// What the movie display windows do when their movies change: the play-state notice when a movie
// starts or stops, the front movie's time notice, and the overlay text redrawn. Driven by the
// rate and time changes of the movies they show; main thread.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/windows/window.h"

// "Key_message": "PLAY" or "STOP"; "play_rate": the rate (a number). Object null.
extern const CFStringRef NOTIFICATION__Movie_Play_State;
// "front_movie_time__seconds" and "front_movie_time__proportion" (of the duration; 0 without one).
extern const CFStringRef NOTIFICATION__Front_Movie_Time;

// While set the filter does nothing; while the second is set no play-state notice is posted.
extern SInt32 g_dont_do__my_Movie_Display_ActionFilter;
extern SInt32 g_suppress_PLAY_PAUSE_button_update_using_action_filter;
// Seconds (program clock) of the last play-state change seen.
extern double g_Secs_1;

// The actions of a movie's controller that the filter tells apart.
enum : SInt32 {
    mcActionDraw = 2,
    mcActionPlay = 8,
    mcActionGoToTime = 12,
};

// Posts the front movie's time when the window is the front movie window: actions 8 and 12 post at
// once; otherwise posts closer together than the current interval are dropped, the interval being
// 0 for ten posts after the time moved and 0.5 s while it stands. 0.
SInt32 NOTIFICATION__post_Front_Movie_Time_notification(WindowRef window, SInt32 what);
// One action of the window's movie (rate: of the play action). 0.
SInt32 my_Movie_Display_ActionFilter(WindowRef window, SInt32 action, double rate);
// Runs the filter for the rate and time changes of every movie a movie display window shows.
void registerMovieDisplayActionFilter();
