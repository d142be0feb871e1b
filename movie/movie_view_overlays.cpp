#include "movie/movie_view_overlays.h"

#include <map>

namespace {

std::map<const NSView*, MovieViewOverlay*>& overlays()
{
    static std::map<const NSView*, MovieViewOverlay*> table;
    return table;
}

}  // namespace

void setMovieViewOverlay(const NSView* movieView, MovieViewOverlay* overlay)
{
    if (overlay)
        overlays()[movieView] = overlay;
    else
        overlays().erase(movieView);
}

MovieViewOverlay* movieViewOverlay(const NSView* movieView)
{
    const auto found = overlays().find(movieView);
    return found == overlays().end() ? nullptr : found->second;
}
