// Where a captured instance lies in the movie part it was recorded in. Main thread.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/files.h"

class Time_Line__;

// The instance's start within its movie part, that start plus its duration, its first and last
// part numbers (whole numbers; 0 = none) and the part's file. 0; -1 (outputs 0) for a row or
// instance out of range.
SInt32 Get_Instance_INFO_within_MOVIE_PART_during_capture(const Time_Line__& timeline, SInt32 instance, SInt32 row,
                                                         double& part_start, double& part_end, SInt32& part,
                                                         SInt32& last_part, FSSpec& file);
