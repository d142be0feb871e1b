// The playback rate asked for by the toolbar's speed control (ui/controls/floating_toolbar.h), with the
// front timeline's append slow motion setting overriding it, and its application to the movies of
// the movie windows. Main thread only.
#pragma once

#include "platform/media/movie.h"
#include "platform/cf/types.h"

// The append slow motion setting of the front timeline window: 0 or 1; 0 without one.
SInt32 Get_Append_Slow_Control_Value_for_front_TimeLine_W();
// The toolbar's speed (normal speed while the front timeline appends slow motion, unless the front
// window is a movie organiser) times the factor, in 16.16 fixed point, truncated; 0 without a movie.
Fixed TOOLBAR__Get_preferred_Movie_Rate_from_Toolbar_as_Fixed(Movie movie, double factor);
// Gives the movie (through its QTMovie partner when it has one) that rate as its preferred rate,
// and as its rate while it plays. Nothing without a movie.
void Set_Movie_Speed_to_Toolbar_speed_Control_Value(Movie movie, double factor);
// When a front window exists: the movie of every movie display and source movie window gets the
// toolbar's speed (factor 1).
void Set_All_Movie_Speeds();
