#include "spreadsheet/timeline_tab_strip.h"

TimelineTabStripCalls& TIMELINE__tab_strip_calls()
{
    static TimelineTabStripCalls calls;
    return calls;
}
