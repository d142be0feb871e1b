// The menu command "Verify video tracks": finds video tracks of one spliced position that play at
// the same time in the front timeline's source movie and, when the analyst agrees, moves each to
// a free position, lays the movie out again and stores it. Main thread.
#pragma once

// Tells "Could not find a Timeline." without a front timeline, and when nothing overlaps.
void KQVerifyVideoTracks();
