#pragma once

// Registers what the timeline windows give the folders below them.
void registerTimelineHooks();
