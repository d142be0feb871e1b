// A movie of a timeline's selected instances while a capture records into it, cut from the
// finished movie parts that the instances were recorded in (or, while the recording is paused,
// from the last one too), shown in a new movie display window "Movie...". Main thread.
#pragma once

#include "platform/cf/types.h"

class Time_Line__;

// -99 while it is already running, else 0 (also when nothing could be cut: then no window).
SInt32 Create_Movie_From__All_Selected_Instances_During_capture(Time_Line__& timeline);
