// Dragging an angle of a multi-angle movie onto another cell (Shift-Option-click on the picture of
// a movie display window or a timeline's source movie window): on release the angle takes the cell under the mouse, the angles between
// shift one place towards where it came from, and the movie is laid out again. Main thread.
#pragma once

#include "platform/appkit/event.h"
#include "platform/appkit/views/view.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"

// Moves the angle under `from` to the cell under `to` (movie coordinates) and lays the movie out
// again. 0; -1 when no angle lies under `from` or the window has no movie. With an angle zoomed in
// the user is asked to show all video tracks first and nothing moves.
SInt32 Drag_Tracks_Around_in_Source_Movie__(WindowRef window, Point from, Point to);
// Routes the movie view's Shift-Option-clicks here: follows the mouse until its button is up.
void registerAngleDrag();
