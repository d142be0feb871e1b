// What the sheets and the matrices ask of a timeline window's tab strip, set by the timeline window
// at start-up; until then each call does nothing. Main thread.
#pragma once

#include "platform/cf/types.h"

#include <functional>

class Time_Line__;

struct TimelineTabStripCalls {
    // The view zooms to the red markers, the movie goes back inside the loop, the strip is drawn.
    std::function<void(Time_Line__&)> show_red_markers = [](Time_Line__&) {};
    std::function<void(Time_Line__&)> draw = [](Time_Line__&) {};
    // Sets the tick; the strip is redrawn when it changed.
    std::function<void(Time_Line__&, SInt32 state)> set_tick = [](Time_Line__&, SInt32) {};
    // The marker steps of the tab keys (a step below 0 goes backwards): the black markers, the black
    // markers widening the red ones, the red markers, a nudge of the red markers.
    std::function<void(Time_Line__&, SInt32 step)> tab_black_markers = [](Time_Line__&, SInt32) {};
    std::function<void(Time_Line__&, SInt32 step)> tab_black_markers_widening_red = [](Time_Line__&, SInt32) {};
    std::function<void(Time_Line__&, SInt32 step)> tab_red_markers = [](Time_Line__&, SInt32) {};
    std::function<void(Time_Line__&, SInt32 step)> nudge_red_markers = [](Time_Line__&, SInt32) {};
    // The red markers stepped on by a loop of the length (seconds).
    std::function<void(Time_Line__&, double length)> red_markers_for_loop_time = [](Time_Line__&, double) {};
};
TimelineTabStripCalls& TIMELINE__tab_strip_calls();
