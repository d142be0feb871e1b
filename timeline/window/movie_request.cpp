// The make-movie request: refused while capturing and while another request runs.
#include "timeline/window/movie_request.h"

#include "core/drawing_host.h"
#include "model/timeline/time_line.h"
#include "timeline/window/timeline_toolbar.h"

#include <utility>

namespace {

constexpr UInt16 kMouseEvents = 0x0006;   // mouse-down and mouse-up

timeline::MovieMaker& movieMaker()
{
    static timeline::MovieMaker maker;
    return maker;
}

bool sg_making_movie = false;

}  // namespace

timeline::MovieMaker timeline::setMovieMaker(MovieMaker maker)
{
    return std::exchange(movieMaker(), std::move(maker));
}

NSWindow* Handle_Click_in_MAKE_MOVIE_button(Time_Line__& timeline, CFStringRef analytics_source)
{
    if (timeline.is_capturing() || sg_making_movie)
        return nullptr;
    sg_making_movie = true;
    FlushEvents_(kMouseEvents, 0);
    NSWindow* shown = nullptr;
    if (movieMaker())
        shown = movieMaker()(timeline, analytics_source);
    else
        Timeline_Command_Not_Available_Yet(CFSTR("Make Movie"));
    sg_making_movie = false;
    return shown;
}
