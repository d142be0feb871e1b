#include "movie/player/movie_view_factory.h"

namespace {
constexpr CGFloat kControllerBarHeight = 17;
}

NSView* MovieDisplayMovieView(QTMovie*, NSRect frame)
{
    return new NSView(frame);
}

CGFloat MovieDisplayControllerBarHeight(NSView*)
{
    return kControllerBarHeight;
}
