// Screen tests of the developer commands: a magnifier that follows the mouse over a snapshot of
// the screens, a window that takes on the look of the screen behind it, a pixel-colour probe, a
// two-frame motion view of the front movie, a drawing of lines, images and pasteboard pictures
// into one window, and a drawing of the Mandelbrot set. Main thread only.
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
// Waits for a press in the front window (floating windows ignored), marks the point with a black
// cross and shows its red, green and blue (0 to 65535) in a window "untitled 2" until the next
// press or event, then closes that window. Nothing without a front window.
void Test_It_Get_Colour_of_Point_in_Window();
// Opens a window (type 103, no object) with the front movie's picture at its current time and, 20
// ticks later, the picture 25 movie units on, each copied below itself. Nothing without a movie.
void DoMenu_Test_Motion();
// Opens "window test" (type 152, no object): five random wide lines, the user folder's icon five
// times at half opacity and reduced once as a picture, then the pasteboard's picture and image
// when there are any. 0.
SInt32 COCOA__Demo_Draw_NSImage_in_NSGraphicsContext();
// Opens a window over the main screen titled "M Dots" and fills it with dots of the Mandelbrot set,
// coloured by how fast the points outside it escape; the window stays until the user closes it.
// The argument is not used.
void Mandelbrot_Dots(SInt32 unused);
