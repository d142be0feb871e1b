// Movie frames as pictures in the output text window: "Copy movie frame to output" (the front
// movie's present frame under its window's title, with the time below) and "Key frames" (the frame
// at the middle of every selected instance of the front timeline, in order of those middles, each
// with its time in white). Main thread.
#pragma once

#include "platform/cf/types.h"

class Time_Line__;

// The divisor of a frame's size for key frames: frames under 400 pixels wide keep their size, 400
// to 799 are halved, and so on.
SInt32 Key_Frame_Divisor(SInt32 frameWidth);

// The next key frame: the first selected, unmarked visible instance of each row, the one whose
// middle comes first winning (ties to the lower row), now marked with the search highlight. False
// when none is left.
bool Next_Key_Frame_Instance(Time_Line__& timeline, SInt32& row, SInt32& instance, double& middle);

// "Copy movie frame to output": 0; 0 and nothing written without a front movie.
SInt32 TXN_Copy_movie_Frame_To_Output_v2();
// "Key frames": 0; -1 after telling the user what is missing (a timeline window, its movie, a
// selected instance). The processed instances stay marked with the search highlight.
SInt32 TXN_Do_Key_Frames_V2();
