// The companion application's routes that change the front timeline: the coding routes under
// "/gz32/coding/" (rows, instances, labels, notes, undo), "/gz32/start-timeline-sync" and
// "/gz32/movie-control". Each checks every value of its body first (wrong types, a colour that is
// not "#" and six or eight hexadecimal digits, times that are not finite or lie outside
// [0, 36,000,000) s, an end not after the start, a negative label index: 400 and no change), then
// changes the front visible timeline and answers with its JSON (an empty body without one).
// Main thread.
#pragma once

#include "platform/appkit/color.h"
#include "platform/cf/types.h"
#include "remote/companion_server.h"

#include <vector>

// The routes of the loopback server: the link's own, then the coding routes.
std::vector<RequestHandlerFactory> companionRoutes();
// While the companion handles code windows, the front timeline window is sent whenever a window
// becomes main or key.
void registerCompanionLink();
// With "GZ64Debug": listen on the debugging port at once (the companion is started by hand).
void startCompanionLinkIfDebugging();
// The colour of a hexadecimal value: red, green and blue from its low three bytes, alpha from its
// top byte unless that is 0 (then opaque). Autoreleased.
NSColor* colorWithHex(UInt32 value);
// Tells a connected companion the synchronised movie's time (seconds) and rate
// (MovieServices::reportSync64).
void COMPANION__Report_Movie_Time(double movieTime, float rate);
