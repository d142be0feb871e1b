// The small window through which the user follows a search for a movie link across volumes: the
// volume being searched and the text looked for, with Cancel (stops all searching until the window
// opens again) and Skip (ends the search of the current volume). Registered as window type 148
// without an object. Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/windows/window.h"

#include <string>

// Opens the window, shown and focused, and clears the stop and skip flags (also when no window
// can be made). The window, or null.
WindowRef DIALOG__progress_bar__searching_other_drives_for_movie_link();
// "Searching:  <volume>  for '<text>'" (translated parts) in the front progress window; nothing
// when there is none. 0.
SInt32 DIALOG__progress_bar__Draw_Message_in_front_window(CFStringRef message);
// The message of the front progress window; empty when there is none.
std::string DIALOG__progress_bar__Message_in_front_window();
// The window's commands: 'canc' closes it and sets the stop flag, 'skip' sets the skip flag. 0 when
// handled; eventNotHandledErr for any other command.
[[nodiscard]] OSStatus MyEventHandler__searching_movie_link_feedback(OSType command, WindowRef window);
// Closes and disposes of the window when it still exists.
void DIALOG__progress_bar__Close(WindowRef window);
