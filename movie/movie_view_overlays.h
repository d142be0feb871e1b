// Overlays laid over the picture of a movie view by higher layers (the drawing over movies): the
// movie view draws each view's overlay over its picture and offers it the mouse-downs first. One
// overlay per view; the overlay is not owned. Main thread only.
#pragma once

#include "platform/appkit/geometry.h"

class NSEvent;
class NSView;

class MovieViewOverlay {
public:
    virtual ~MovieViewOverlay() = default;
    // Draws over the picture rectangle (the movie view's coordinates) into the current context.
    virtual void drawOverPicture(NSRect picture) = 0;
    // True when the overlay took the press (left or right button).
    virtual bool overlayMouseDown(const NSEvent* event) = 0;
};

// Null removes the view's overlay.
void setMovieViewOverlay(const NSView* movieView, MovieViewOverlay* overlay);
// Null when the view has none.
MovieViewOverlay* movieViewOverlay(const NSView* movieView);
