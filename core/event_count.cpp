#include "core/event_count.h"

#include "platform/toolbox/events.h"

namespace {

SInt32 sg_event_count = 0;
EventTime sg_last_event_time = 0;

}  // namespace

SInt32 EVENT__Current_Event_Count()
{
    // The platform keeps one record for the current event; its time tells one event from the next.
    if (EventRef event = GetCurrentEvent(); event && GetEventTime(event) != sg_last_event_time) {
        sg_last_event_time = GetEventTime(event);
        ++sg_event_count;
    }
    return sg_event_count;
}
