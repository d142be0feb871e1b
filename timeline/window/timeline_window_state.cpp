#include "timeline/window/timeline_window_state.h"

#include "model/services.h"

TimelineWindowStatePtr Make_Timeline_Window_State()
{
    return TimelineWindowStatePtr(new Timeline_Window_State,
                                  [](void* state) { delete static_cast<Timeline_Window_State*>(state); });
}

namespace {

// Set when the library loads, so that every program linking the window layer, with or without
// the window's start-up, gives its timelines a window state.
const bool gMakesWindowStates = [] {
    modelServices().timelineWindow.make_window_state = Make_Timeline_Window_State;
    return true;
}();

}  // namespace
