// The timeline window's view as the model asks it to move.
#include "timeline/time_line.h"

// The view follows a recording once the timeline window draws one; until then there is no view to move.
void Time_Line__::MOVIE__VIEW__Set_Movie_Times_for_new_view__Capture_HD(SInt32) {}
