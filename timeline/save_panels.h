// The save panels: the modal run that every one of them goes through, which asks again while the
// chosen name holds a character that file names may not have, and the generic panel. The movie
// save panel is documents/movie_save_panel.h. Main thread.
#pragma once

#include "platform/appkit/prompt.h"
#include "platform/cf/string.h"
#include "platform/toolbox/types.h"

#include <string>

// Runs the panel with the proposed name (null keeps the panel's) until it is cancelled or confirmed
// with an acceptable name; each refused name is told to the user, and the panel opens again on it,
// in the folder and with the accessory values the user left. 1 confirmed, 0 cancelled; *answer
// (may be null) is the panel's last answer.
SInt32 KQSaveRunModal(platform::SavePanelRequest& panel, CFStringRef proposedName,
                      platform::SavePanelAnswer* answer = nullptr);

// The generic save panel: name, title, message and required file type (each but the name may be
// null). The chosen path, or empty when cancelled; *confirmed (may be null) is 1 only with a path.
std::string FILE__SAVE_PANEL__Generic__1103(CFStringRef name, CFStringRef title, CFStringRef message,
                                            CFStringRef fileType, SInt32* confirmed);

// Gives the panel the title, message and required file type (each may be null), then runs it with
// the proposed name as KQSaveRunModal does. The chosen path, or empty when cancelled; *confirmed
// (may be null) is 1 only with a path; *answer (may be null) is the panel's last answer.
std::string KQRunSavePanel(platform::SavePanelRequest& panel, CFStringRef name, CFStringRef title, CFStringRef message,
                           CFStringRef fileType, SInt32* confirmed, platform::SavePanelAnswer* answer = nullptr);
