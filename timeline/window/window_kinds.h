#pragma once

// Registers the window kinds (ui/windows/window_kind.h) of the timeline windows, their source movie
// windows and the label edit windows.
void registerTimelineWindowKinds();
