#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <optional>

struct VideoCaptureDeviceFacts;

// What the older recorder windows answer the recorder entry (capture/recorder_entry.h, through
// captureServices()):
// the movie time of the first older recorder whose window shows or is minimised; none without one.
std::optional<double> OLDER_RECORDER__Time();
// Updates the shown older recorder's movie when it records, unpaused, and may update (or
// ignoreMinimum); false, doing nothing, while its camera is busy.
bool OLDER_RECORDER__Update(bool ignoreMinimum);
// For the shown older recorder when it is the front window: takes the proportion code 1 to 8 and
// answers true; false for any other front window.
bool OLDER_RECORDER__Scale_Preview(WindowRef front, SInt32 size);

// The capture card's name and, while the sequence grabber has a video channel, its rectangles, as
// the output window's device information shows them.
VideoCaptureDeviceFacts OLDER_RECORDER__Video_Capture_Device();
