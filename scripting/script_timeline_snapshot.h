// The snapshots that scripts read: read-only copies of the open timelines, made on the main thread
// when a run starts and shared by every script of the run.
#pragma once

#include "script_run.h"

#include <memory>
#include <string>
#include <vector>

class Time_Line__;

// The copy of the timeline under that title: rows with their names and ids, every instance that is
// not deleted with its times, id and visible label paths (instances without an id are given one),
// the red markers (earlier first) and the end (the source movie's duration, or the substitute
// duration). Main thread.
std::shared_ptr<const KQScriptTimeline> scriptTimelineOf(Time_Line__& timeline, std::u16string title);

// Snapshots of every timeline window, front to back, each under the last path component of its
// window title. Main thread.
std::vector<std::shared_ptr<const KQScriptTimeline>> scriptTimelinesOfOpenWindows();
