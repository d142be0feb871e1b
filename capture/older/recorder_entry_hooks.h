#pragma once

// Gives the recorder entry (capture/recorder_entry.h) the grabber window and the older recorder
// windows, and the video capture device information its device reader. Once, at start-up.
void registerOlderRecorderEntry();
