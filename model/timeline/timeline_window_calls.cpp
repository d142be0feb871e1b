#include "model/timeline/timeline_window_calls.h"

TimelineWindowCalls& TIMELINE__window_calls()
{
    // Never freed: timelines deleted late in the program's exit still reach it.
    static auto* calls = new TimelineWindowCalls;
    return *calls;
}
