#include "movie/player/movie_fixing_tool.h"

#include "core/cocoa_support.h"
#include "core/error_log.h"
#include "core/window_types.h"
#include "movie/movie_control.h"
#include "platform/appkit/views/window.h"
#include "ui/windows/window_registry.h"

using core::cocoa::autoreleased;

void GZTMovieFixingTool::fixMoviePixelationCausedByCurrentSize()
{
    for (NSWindow* window : NSWindow::windows()) {
        if (windowType_F(window) != SOURCE_MOVIE_WINDOW)
            continue;
        QTMovie* movie = MOVIE__Movies_of_Window(window->windowRef_()).qtMovie;
        if (!movie)
            return;
        Bug(autoreleased(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@"), movie->movieAttributes())));
        movie->setCurrentSize(movie->naturalSize());
        return;
    }
}
