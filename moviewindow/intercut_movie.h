// Intercut movies: every event of the selected rows (row 2 on) preceded by the score that stands
// before it (row 1), the event shown from the source movie of every open timeline at the same
// moment (aligned by the play-heads), in a new instance-movie window with a marker after every
// piece. A FAKE score shows a card with the score row's name, from a card movie beside the source
// movie. Main thread.
#pragma once

#include "platform/cf/types.h"

class Time_Line__;

// The card movie's file name.
inline constexpr char kMissingScoreMovieName[] = "__.missing SCORE movie";

// Makes the intercut movie of the timeline. 0 (also when no window or card could be made); -1
// with fewer than two rows (told) or without a source movie.
SInt32 Make_Intercut_Movie_from_Instances(Time_Line__& timeline);
