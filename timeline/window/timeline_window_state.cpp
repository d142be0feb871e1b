#include "timeline/window/timeline_window_state.h"

TimelineWindowStatePtr Make_Timeline_Window_State()
{
    return TimelineWindowStatePtr(new Timeline_Window_State,
                                  [](void* state) { delete static_cast<Timeline_Window_State*>(state); });
}
