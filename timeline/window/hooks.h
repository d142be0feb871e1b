#pragma once

// Sets the core hooks that the timeline implements.
void registerTimelineHooks();
