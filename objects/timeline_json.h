// The timeline document that the companion application reads (the members jsonDictionary,
// jsonDataUTF8 and json of KQTimelineWrapper), and the colour form it uses. Main thread.
#pragma once

#include "objects/timeline_wrappers.h"

// "#RRGGBB": each component times 255, truncated, in upper-case hexadecimal; "#000000" for nil.
CFRef<CFStringRef> hexString(const NSColor* colour);
