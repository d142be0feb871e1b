// Converting an open legacy code window into a new code window: the new untitled document with
// the legacy buttons and links, shown with the old-format notice; the legacy file is left as it
// was. Main thread only.
#pragma once

#include "platform/toolbox/windows/window.h"

class Code_Input_class__;

// The window of the new code window, or null when the conversion failed (no document is left
// behind then). The caller closes the legacy window.
WindowRef CW2__new_code_window_from_old_window(Code_Input_class__* legacyWindow);

// "Convert to code window": the front legacy code window becomes a new code window, and the legacy
// window closes. A beep when no legacy code window is open.
void KQConvertFrontLegacyCodeWindow();
