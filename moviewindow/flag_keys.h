// Flag keys: while a movie made from instances plays in a movie display window, the hot key of a
// flag (the flag list of the preferences) flags the instance on screen in the window it came
// from. Main thread only, inside the handling of a key-down event.
#pragma once

#include "objects/flags.h"
#include "platform/cf/array.h"
#include "platform/toolbox/windows/window.h"

#include <string>

// The flag whose entry's hot key matches (the last matching entry of the list; an entry recorded
// with Caps Lock alone also matches a bare key); null without a match or a name.
CFRef<KQFlag*> KQFlagForKey(CFArrayRef entries, UInt32 keyCode, UInt32 modifiers);

// What the instance list of a made movie says about the moment: the source window's unique id and
// the id of the instance whose stretch holds the time (the first such; the last stretch ends
// 0.001 s late). Empty ids when the list has none.
struct KQFlaggedStretch {
    std::string windowId;
    std::string instanceId;
};
KQFlaggedStretch KQFlaggedStretchAtTime(const std::string& instanceList, double seconds);

// The key-down hook: flags the source instance of the movie display window's movie with the flag
// whose key the current key event matches. -1 when the key event cannot be read or flagging is on
// without a flag list; 0 otherwise, a flag applied or not.
SInt32 INSTANCE_FLAGGING__Process_keys_if_necessary(WindowRef window, SInt32 character, SInt32 keyCode);
