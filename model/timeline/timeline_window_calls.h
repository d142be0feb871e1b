// What the model and the code below the timeline window ask of a timeline's window: redrawing the
// window or its rows, its scroll bars and play-head line, and the label edit windows that follow
// its instances. Set by the timeline window at start-up; until then each call does nothing, as for
// a timeline without window. Main thread.
#pragma once

#include "platform/cf/types.h"

#include <functional>
#include <memory>
#include <vector>

class Time_Line__;

// The window's state of a timeline (timeline/window/timeline_window_state.h), owned by the timeline
// and freed by the deleter that made it.
using TimelineWindowStatePtr = std::unique_ptr<void, void (*)(void*)>;

struct TimelineWindowCalls {
    // The whole window.
    std::function<void(Time_Line__&)> update_window = [](Time_Line__&) {};
    // The rows and their names on screen; one row (with an instance drawn as new, 0 none); those of
    // the rows that are on screen, in one drawing pass; the time bar, rows and scroll bars.
    std::function<void(Time_Line__&)> draw_rows = [](Time_Line__&) {};
    std::function<void(Time_Line__&, SInt32 row, SInt32 extra_instance)> draw_row = [](Time_Line__&, SInt32, SInt32) {};
    std::function<void(Time_Line__&, const std::vector<SInt32>& rows)> draw_rows_on_screen =
        [](Time_Line__&, const std::vector<SInt32>&) {};
    std::function<void(Time_Line__&)> draw_content = [](Time_Line__&) {};
    // After the rows changed: the scroll bars placed again, the rows kept from being scrolled past
    // the last one, the play-head line sized to the rows.
    std::function<void(Time_Line__&)> reposition_scroll_bars = [](Time_Line__&) {};
    std::function<void(Time_Line__&)> limit_vertical_scroll = [](Time_Line__&) {};
    std::function<void(Time_Line__&)> update_content_offset = [](Time_Line__&) {};
    std::function<void(Time_Line__&)> resize_play_head_line = [](Time_Line__&) {};
    // The front label edit window follows the selection (see labelWindowsFollowSelection); the label
    // edit window linked to the instance is redrawn at the next event cycle.
    std::function<void(Time_Line__&, SInt32 row, SInt32 instance)> labels_follow_selection =
        [](Time_Line__&, SInt32, SInt32) {};
    std::function<void(Time_Line__&, SInt32 row, SInt32 instance)> update_linked_label_windows =
        [](Time_Line__&, SInt32, SInt32) {};
    // After an import: the row-name column widened to the longest name, the window redrawn with
    // its scroll bars and zoom controls reset, the labels master list sorted; with opaque, the
    // window and its child windows fully opaque.
    std::function<void(Time_Line__&, bool opaque)> show_after_import = [](Time_Line__&, bool) {};
    // A new window state for Time_Line__::window_state(); none without the window.
    std::function<TimelineWindowStatePtr()> make_window_state = [] { return TimelineWindowStatePtr(nullptr, nullptr); };
    // A timeline being deleted: what is linked to its window lets go, before its rows are freed
    // (closing) and after (closed, when the window itself goes).
    std::function<void(Time_Line__&)> window_closing = [](Time_Line__&) {};
    std::function<void(Time_Line__&)> window_closed = [](Time_Line__&) {};
};
TimelineWindowCalls& TIMELINE__window_calls();
