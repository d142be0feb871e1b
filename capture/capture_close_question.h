// The question a capture window asks before it closes while it records.
#pragma once

// "Window is capturing.": true when the analyst chooses to stop capturing and close (OK); Cancel
// answers false and calls off a quit in progress.
bool CaptureWindowShouldStopAndClose();
