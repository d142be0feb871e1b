// Finding the dark frames of a timeline's movie: the source movie of the front timeline window is
// stepped forward frame by frame, and every black frame is coded as a 0.8 s instance of the first
// selected row; at the end the row's overlapping instances are merged, so that a run of black
// frames becomes one instance. The search runs in the foreground until Space or Escape is pressed
// or the movie ends. Main thread only.
#pragma once

#include "platform/media/still_frame.h"
#include "platform/cf/types.h"

// How dark a picture is: the mean of the squared brightness ((r + g + b) / 3, from 0 to 1) of 16
// points at fifths of its width and height; when that is below 0.002, the mean over 900 points at
// 31sts of its width and height instead.
double Dark_Frame_Darkness(const platform::media::StillFrame& picture);

// The menu command. Nothing without a front timeline window with a source movie that has a video
// track; "Please select a row." without a selected row. 0, or -1 when it did not run.
SInt32 Find_Next_Dark_Frames();
