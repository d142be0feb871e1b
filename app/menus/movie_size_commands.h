// Windows > "Reduce movie size" and "Increase movie size": one size step of the front capture
// preview, else of the front movie window's movie. Main thread.
#pragma once

#include "platform/cf/types.h"

// step 1 doubles, -1 halves. The capture windows' previews come first; a source movie window's
// movie is stepped with its timeline window separated and grouped again; the movie's height is
// remembered for the next movie of its window type. 0.
SInt32 Modify_Front_Movie_Size(SInt32 step);
