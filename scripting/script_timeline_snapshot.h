// The snapshots that scripts read: read-only copies of the open timelines, made on the main thread
// when a run starts and shared by every script of the run.
#pragma once

#include "platform/cf/dictionary.h"
#include "script_run.h"

#include <memory>
#include <vector>

// The snapshot of a timeline structure dictionary (scripting/timeline_structure.h): its title,
// number, markers, end and rows with their names, ids and instances. Any thread.
std::shared_ptr<const KQScriptTimeline> scriptTimelineOfStructure(CFDictionaryRef structure);

// Snapshots of the timeline windows, front to back, each under its window name (the last path
// component of its title); of two windows with the same name only the front one. Main thread.
//
// The snapshots are kept between calls, as the scripts' view of each timeline: a row is copied
// again only when a "timeline_modified" notice names it (or any row of its timeline), when its
// revision differs from the one it was copied at (so that an edit that announces nothing is seen
// as well), or when its name or id differs; a timeline whose rows and heading (title, number,
// markers, end) are all as they were is answered with the very snapshot made before.
std::vector<std::shared_ptr<const KQScriptTimeline>> scriptTimelinesOfOpenWindows();

// Starts keeping the snapshots, as the first scriptTimelinesOfOpenWindows does. Observers of timeline
// changes added after it are told of a change after the kept snapshots have noted it: a run that
// such an observer starts reads what the change announced. Main thread.
void startScriptTimelineViews();
