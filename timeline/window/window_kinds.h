#pragma once

// Registers the window kinds (ui/window_kind.h) of the timeline windows, their source movie
// windows and the label edit windows.
void registerTimelineWindowKinds();
