// The mouse wheel over a movie display or source movie window: a notch up plays the movie, down
// stops it; with Command each notch changes the rate by a tenth (with Option a hundredth), between
// -4 and 4, and a speed box over the movie shows it, fading 1.5 s after the last notch. Main thread.
#pragma once

#include "platform/toolbox/windows/window.h"

#include <string>

// delta / 100.
double SCROLL_WHEEL__Rescale_delta_value_into_movie_rate_change_factor(double delta);
// The rate after a wheel delta (lines, up positive) at the rate with the modifiers held. A sideways
// swipe (sideways true) steps as finely as Option does and, without Command, plays at 2.0 forwards
// or -1.0 backwards instead of playing and stopping.
double MOVIE_WHEEL__Rate_after_Scroll(double rate, double delta, UInt32 modifiers, bool sideways = false);
// The speed box's text: "movie speed 150%" for 1.5.
std::string MOVIE_WHEEL__Speed_Text(double rate);
// The speed box's opacity the seconds after the last notch: 0.7 at most, 0 from 1.5 s.
double MOVIE_WHEEL__Speed_Box_Alpha(double secondsSinceScroll);
// One wheel delta over the window with the current modifiers (sideways: a sideways swipe). 0; -1
// when the window is no movie display or source movie window with a movie. A call during a call
// returns 0.
SInt32 Handle_Mouse_Wheel_Scroll__in_MOVIE(WindowRef window, double delta, bool sideways = false);
// Whether the window shows a speed box now.
bool MOVIE_WHEEL__Has_Speed_Box(WindowRef window);
// Routes the movie view's wheel here.
void registerMovieWheel();
