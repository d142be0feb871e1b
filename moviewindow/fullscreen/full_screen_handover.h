// Ending a full-screen presentation from code, and handing a presentation over to the instance
// edit movie that has just opened: a still picture of the presentation covers the screen while the
// old presentation ends without telling that full screen was left and the new movie is presented.
// Main thread.
#pragma once

#include "platform/appkit/image.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/types.h"

class Movie_Display_Class__;

// Ends the running presentation: 1, or 0 when none runs.
SInt32 KQExitFullScreenMode();

// A window at screen-saver level that shows a picture of a presentation, on black.
class KQFullScreenTransitionWindow : public NSWindow {
public:
    explicit KQFullScreenTransitionWindow(NSRect frame);
    // Fills the rect with black and draws the image into the frame of the display's window.
    void drawRectWithImage_movieDisplay_screenImage(NSRect rect, Movie_Display_Class__* display, CGImageRef image);
};

// For every full-screen presentation, front to back, while a visible instance edit movie window is
// in front: the presentation stops, 0.2 s later the transition window covers it, 0.2 s after that
// the presentation ends and the front instance edit movie is presented in its quick-start form,
// and 0.4 s later the transition window closes.
void KQTabToNextEditInstanceMovieIfFullScreen();
void tabToNextEditInstanceMovieIfFullScreen(Movie_Display_Class__& display);
