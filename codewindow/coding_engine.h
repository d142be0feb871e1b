// The coding engine of a code window, as the older parts of the program ask for it. Main thread only.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/cf/types.h"
#include "model/timeline/timeline_change.h"

// The mode of the window's code window controller in the legacy numbering (capture 4, code 1,
// label 2, edit 3, report 5); an unknown mode logs a warning and gives 3. No window, or a window
// without a code window controller, is a failed assertion and gives 0.
SInt32 CW2__coding_mode_for_window(NSWindow* window);
// The mode of the front code window (in window order, visible or not) as above; 0 when there is
// none. The source of the timeline model's coding mode (ModelServices::timelineCodingMode).
SInt32 CW2__coding_mode_of_front_code_window();
// True when the "Capture" preference "merge_overlapping_instances" is off: coding then makes room
// for each new instance instead of letting it overlap and merging afterwards.
bool Key__dont_merge_instances_during_coding();
