#include "model/timeline/timeline_window_calls.h"

TimelineWindowCalls& TIMELINE__window_calls()
{
    static TimelineWindowCalls calls;
    return calls;
}
