// The movie view of a movie display window: the view that shows a movie's pictures above the
// height of its controller bar.
#pragma once

#include "platform/appkit/view.h"
#include "platform/media/qtmovie.h"

// A new view (owned by the caller) showing the movie, with the frame.
NSView* MovieDisplayMovieView(QTMovie* movie, NSRect frame);
// The height of the view's controller bar.
CGFloat MovieDisplayControllerBarHeight(NSView* view);
