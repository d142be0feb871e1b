// A second timeline window made from an open one, with its own copy of the source movie held in
// memory (no file is written): the timeline toolbar's "new timeline" button makes a visible copy
// of the selected instances that the analyst edits and later saves under a new name. The copy
// shares no rows, instances or movie with its source. Main thread.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

class NSWindow;

// A new timeline window whose source movie window holds a new movie made of the whole source
// movie, with the source timeline's rows and instances copied in (only the rows holding selected
// instances, with those instances, when selected_only is not 0). Shown when show is not 0, else
// left hidden and fully transparent; not marked changed. Null when the window holds no timeline
// whose source movie is loaded, or when a window cannot be made.
WindowRef TIMELINE__Duplicate_Timeline_and_source_movie_in_memory__905(WindowRef source, SInt32 show,
                                                                      SInt32 selected_only);

// The visible copy of the selected instances of a timeline window: titled "<title> copy", marked
// as made by copying and changed (so that saving or closing it offers to save the copy), its file
// references naming the source's document and movie. It is shown in front 0.1 s later. The new
// host window, or null when no copy could be made (a timeline without a source movie).
NSWindow* KQTimelineDuplicateTimeline(NSWindow* timeline_window);

class Time_Line__;

// The window's side of the Time_Line__ members of the same names (time_line.h), which reach it
// through the timeline window calls.
NSWindow* createADuplicateTimelineFromSelectedInstances(Time_Line__& timeline);
