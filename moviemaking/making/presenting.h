// Presenting a made movie: its box, title, user data and placement on the best screen, the sound
// tracks the source had enabled, and the fade-in of its window, which then takes the place of an
// older window of the same clips and starts the movie. Main thread only.
#pragma once

#include "movie/prep_items.h"

#include <string>

class NSWindow;

// What the builder hands over: its list, the new window, the made movie (the window takes it
// over), the first source movie, the made movie's file, the "U_IN" text so far, the do-not-show
// request and the analytics source.
struct MadeMovie {
    PREP_ITEM__Super_Class__& list;
    NSWindow* window;
    WindowRef windowRef;
    Movie made;
    Movie firstSource;
    std::string file;
    std::string insertedClips;
    bool dontShow;
    CFStringRef source;
};

// Runs the presentation steps, then clears the build's guard by recording its end time in
// buildEnd. 0; -1 when the made movie could not be attached.
SInt32 PREP_ITEM__Present_Made_Movie(MadeMovie& made, double& buildEnd);

// The alpha of the window and of its overlay and controller windows. Nothing for null.
void KQ_Set_alphas_for_movie(NSWindow* window, double alpha);

// Halves the box (at most 9 times) while it is wider than 200 and than the area, or taller than 100
// and than the area; the number of halvings.
SInt32 PREP_ITEM__Fit_Movie_Box_to_Area(Rect& box, double areaWidth, double areaHeight);
