// Stepping a movie forwards and backwards: by a frame, or by the seconds that the modifier keys
// held ask for. A step of a timeline's movie past the edge of the timeline's view pages the view
// instead.
#pragma once

#include "platform/toolbox/windows/window.h"

class QTMovie;

// The step for the keys held now: Control 10 s, else Option 1 s, else Shift 0.25 s, else Command
// 0.1666666 s, else 0 (a frame).
double KQGetModifierStepSeconds();
// Steps the movie of the window forwards (direction 1) or backwards by seconds (0: as the keys ask).
// 1 when it paged the window's timeline instead of stepping, else 0.
SInt32 MOVIE__Move_QTMovie_Foward_Backward(long direction, WindowRef window, QTMovie* movie, double seconds);
