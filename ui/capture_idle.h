// The capture idle hooks that the older windows' tracking loops call. Capture here runs on its own
// threads and needs no idle time from them, so both do nothing.
#pragma once

inline void do_SGIdle_no_events() {}
inline void do_SGIdle_no_events(long) {}
