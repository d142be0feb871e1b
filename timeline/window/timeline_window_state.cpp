#include "timeline/window/timeline_window_state.h"

#include <utility>

const Timeline_Window_State& Time_Line__::window_state() const
{
    if (!window_state_)
        window_state_.reset(new Timeline_Window_State);
    return *window_state_;
}

Timeline_Window_State& Time_Line__::window_state()
{
    return const_cast<Timeline_Window_State&>(std::as_const(*this).window_state());
}

void Time_Line__::WindowStateRelease::operator()(Timeline_Window_State* state) const
{
    delete state;
}
