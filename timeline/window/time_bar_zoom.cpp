// One zoom step of the timeline's view about its play-head.
#include "timeline/window/time_bar_zoom.h"

#include "model/timeline/time_line.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/timeline_window_state.h"

#include "platform/appkit/event_pump.h"
#include "platform/toolbox/events.h"

#include <cmath>

namespace {

constexpr double kDefaultZoomFactor = 1.03;

}  // namespace

SInt32 Zoom_Time_Bar(Time_Line__& timeline, SInt32 zoom_in, double factor, long no_redraw)
{
    timeline.window_state().c_user_has_zoomed = 1;
    const bool hasMovie = timeline.Get_Source_Movie_Class() != nullptr;
    if (!hasMovie && timeline.c_FAKE_Source_Movie_DURATION_secs() == 0)
        return 0;
    double start = 0, play = 0, end = 0;
    timeline.Get_Movie_Times(start, play, end);
    if (!hasMovie)
        play = (start + end) / 2;
    const double width = end - start;
    if (!(width > 0))
        return 0;
    // The play-head keeps nearly its place on screen, drifting a tenth of the way to the middle.
    double f = (play - start) / width;
    f += (0.5 - f) / 10;
    const double step = factor == 0 ? kDefaultZoomFactor : factor;
    const double newWidth = zoom_in ? width / step : width * step;
    double newStart = play - f * newWidth;
    newStart -= (newStart + newWidth / 2 - play) / 10;
    double newEnd = newStart + newWidth;
    const SInt32 result = timeline.Set_Movie_Times(newStart, play, newEnd, 0);
    if (!no_redraw) {
        Update_window(timeline);
        timeline.PLAY_HEAD__Resposition_Line_window_with_Scroll_and_Loop(1);
    }
    return result;
}

bool NSEVENT__Magnify_Event(Time_Line__& timeline, float magnification)
{
    static bool applying = false;
    double& gathered = timeline.window_state().c_magnify_accumulated;
    gathered += magnification;
    if (applying)
        return magnification > 0;
    applying = true;
    const double divisor = (GetCurrentKeyModifiers() & optionKey) ? 100 : 500;
    const double factor = std::fabs(gathered / divisor) + 1;
    gathered = 0;
    Zoom_Time_Bar(timeline, magnification > 0 ? 1 : 0, factor, 0);
    platform::eventPump().runUntilEvent(0.01);
    applying = false;
    return magnification > 0;
}
