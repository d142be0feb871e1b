// How a timeline window follows its timeline's changes: it observes "timeline_modified"
// (timeline/timeline_change.h) and, from the notice alone, redraws the rows it names (the whole
// row area when rows, names or the time axis changed, or any row), once per turn of the main queue
// however many notices came; updates its toolbar buttons; and, while the HD recorder records, has
// its view follow the recording once per user event. Main thread only.
#pragma once

// Starts observing; once per process (later calls do nothing).
void TIMELINE_WINDOW__observe_timeline_changes();
// Redraws at once what the notices since the last redraw asked for; windows closed meanwhile are
// skipped.
void TIMELINE_WINDOW__redraw_changed_rows();
