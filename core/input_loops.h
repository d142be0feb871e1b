// Loops that keep control until a key or the mouse ends them (the developer tools' magnifier,
// redraw and memory loops, their waits for a click). Key and button states follow the events that
// are handled, so each pass lets the waiting input in; and every such loop ends once the program
// is ending (a SIGTERM, or a quit under way), whatever its own condition. Main thread only.
#pragma once

#include "platform/cf/types.h"

// The virtual key codes of the keys that end such loops.
inline constexpr SInt32 kLoopEscapeKey = 53;
inline constexpr SInt32 kLoopOptionKey = 58;

// True from a SIGTERM or an accepted quit until the program has ended.
bool EVENT__Program_Is_Ending();

// One pass of a loop that runs until a press of the key (a virtual key code; -1 for none) or,
// with mouse, a mouse press: waits up to seconds for a mouse press or release or a key press, which
// is taken from the queue and given to no window (other events are handled meanwhile). True when
// the loop must end: that press came in the pass (however short), the key is held or a mouse
// button is down now, or the program is ending.
bool EVENT__Loop_Pass_Ends(double seconds, SInt32 key, bool mouse);
