// Screen tests of the developer commands: a magnifier that follows the mouse over a snapshot of
// the screens, a window that takes on the look of the screen behind it, and a drawing of the
// Mandelbrot set. Main thread only.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// Runs the magnifier (twice the size, in a round lens of 300 points) until a mouse button or
// Escape; it shows the screens as they were when it started.
void Test_Magnify();
// Opens a 400-point square window at (200, 300) that shows the screen behind it.
void Test_Copy_Desktop_to_Window();
// Copies the screen area behind the window into it, the window moved away meanwhile. 0.
SInt32 Copy_Desktop_to_window(WindowRef window);
// Opens a window over the main screen titled "M Dots" and fills it with dots of the Mandelbrot set,
// coloured by how fast the points outside it escape; the window stays until the user closes it.
// The argument is not used.
void Mandelbrot_Dots(SInt32 unused);
