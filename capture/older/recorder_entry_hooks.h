#pragma once

// Gives the recorder entry (capture/recorder_entry.h) the grabber window and the older recorder
// windows. Once, at start-up.
void registerOlderRecorderEntry();
