// Stepping a movie by half a frame, so that the analyst can stop between two frames. Frames
// longer than 0.04 s are taken as 0.04 s. Main thread only.
#pragma once

#include "platform/media/qtmovie.h"
#include "platform/cf/types.h"

// Half a frame forwards (from a frame start to its middle, from a middle to the next frame
// start) or backwards. 1 when it stepped, 0 without a movie or without frames.
SInt32 KQStepMovieHalfAFrame(QTMovie* qtMovie, bool forward);
// KQStepMovieHalfAFrame of the front movie window's movie.
SInt32 Step_Movie_Forward_BackWard_HALF_a_Frame(bool forward);
