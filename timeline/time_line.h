// One open timeline, as far as other subsystems already call it: the window redraw that they
// request. The timeline model and its window fill in the rest.
#pragma once

class Time_Line__ {
public:
    virtual ~Time_Line__() = default;
    // Redraws the whole timeline window of this timeline.
    virtual void Update_window();
};
