// Presenting one angle of a multi-angle movie alone in full screen: Command-Option-Control double
// click on the angle in a movie display window. Main thread.
#pragma once

#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"

// Presents the angle under the point (movie coordinates) of the movie display window's movie in full
// screen, from the window's current time, its sound at full volume. 0 (also while a presentation
// runs or without a movie); -1 when no angle lies under the point or its movie cannot be made.
SInt32 Create_Single_Video_Track_Movie_by_Clicking_in_one_of_the_splied_tracks__708(WindowRef window, Point moviePoint);
// Routes Command-Option-Control double-clicks of the movie view here.
void registerAnglePresenting();
