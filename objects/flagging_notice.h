// The flagging notice: after each flag change, a flash notice over the window where the flag key
// was pressed, with the flag's name (or "All flags cleared"), a flag picture tinted in the flag's
// colour and the instance's other flags below. One notice at a time. Main thread only.
#pragma once

#include "objects/flags.h"
#include "platform/appkit/image.h"

#include <vector>

class XBFlashWindow;

void KQFlashFlaggingNotice(const KQFlag* flag, KQFlaggingAction action, const std::vector<CFRef<CFStringRef>>& lines,
                           NSWindow* window);
// The notice on screen, or null.
XBFlashWindow* KQFlaggingNoticeOnScreen();

// The named picture over the colour mask filled with the colour (the plain picture for a colour
// without opacity); the caller releases it. Null when the pictures differ in size or are missing.
NSImage* KQMakeFlaggingIcon(const NSColor* color, CFStringRef overlayName);
