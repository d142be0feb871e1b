// The capture timeline of an IP capture: the package's empty movie and its timeline window, made
// when the recording starts; every converted movie part appended to the timeline's movie; and the
// finished capture's movie and timeline saved into the package. Main thread.
#pragma once

#include <string>

class NSWindow;

// Fills the package (an existing folder) with its empty movie and timeline file and opens the
// timeline in a window; null when the package cannot take them.
NSWindow* IPCapture_Prepare_Timeline(const std::string& package);
// Appends the movie part at the end of the timeline's movie. False when the part was not taken in
// now (no timeline or movie any more, or a part that does not open).
bool IPCapture_Append_Movie_Part(NSWindow* timelineWindow, const std::string& part);
// Writes the timeline's movie and the timeline into the package.
void IPCapture_Complete_Timeline(NSWindow* timelineWindow);
