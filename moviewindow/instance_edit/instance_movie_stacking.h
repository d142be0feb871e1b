// Stacking the movies of the open movie display windows into one multi-angle movie: each movie
// becomes an angle (its own angles keep their order), from its current time for as long as the
// shortest remaining stretch, laid out in a grid in a new movie display window. Main thread.
#pragma once

#include "platform/cf/types.h"

// The menu command "Stack instance movies". 0; 1 when the new window cannot be made. Without an
// ordinary movie display window that has a movie, the user is told "Please open an instance movie."
SInt32 Stack_Instance_Movies__707();
