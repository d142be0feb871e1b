// How a timeline window follows its timeline's changes: it observes "timeline_modified"
// (model/timeline/timeline_change.h) and, from the notice alone, redraws the rows it names (the
// whole window and its play-head line when rows, names or the time axis changed, or any row), once
// per turn of the main queue however many notices came; when rows came or went, keeps them from
// being scrolled past the last one at once; updates its toolbar buttons; and, while the HD recorder records, has
// its view follow the recording once per user event. The requests of the groups above the model
// (Time_Line__::Ask_Window) come the same way and gather until the redraw, none lost: the rows to
// scroll into view in turn, the play-head line, the tidying after an import; a request made at once
// draws what the window's notices asked so far before the notice returns. Main thread only.
#pragma once

// Starts observing; once per process (later calls do nothing).
void TIMELINE_WINDOW__observe_timeline_changes();
// Redraws at once what the notices since the last redraw asked for; windows closed meanwhile are
// skipped.
void TIMELINE_WINDOW__redraw_changed_rows();
