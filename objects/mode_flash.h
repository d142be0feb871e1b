// The mode flash: a coding mode change leaves label-mode playback in every timeline (unless the
// new mode is label mode) and, while an HD capture records, shows the new mode for 3 seconds in a
// self-disposing notice over the window that the mode concerns. Main thread only.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/cf/types.h"

// Modes as the legacy code windows number them: 1 code, 2 label, 3 edit, 4 or 174 capture
// (174: no picture), 5 report; others show nothing. Only while an HD capture runs and is not
// completing. The code window is not used. 0.
SInt32 CODE_WINDOW__Flash_mode_change(NSWindow* codeWindow, SInt32 mode);
// Shows the text with the mode's picture for 3 seconds in a self-disposing notice centred over the
// window; with a source window, the notice keeps at least that window's level.
void KQShowNoticeOverWindow(NSWindow* window, SInt32 mode, CFStringRef text, double red, double green, double blue,
                            NSWindow* source);
// For any mode but label mode, every timeline's label-mode stop time goes back to none.
void KQRemoveLoopingModeFlagsFromTimelinesIfNotLabelMode(SInt32 mode);
// The window the label-mode notice shows over: the front timeline's visible movie window, else
// that timeline's window when visible, else the visible recorder window; null when none.
NSWindow* KQCodeInputGetWindowToDisplayLabelModeOver307();
