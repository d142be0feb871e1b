// The play-head line window of a timeline window: a thin transparent child window over the bars
// and rows, moved to the play-head's x instead of redrawing the rows.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/quickdraw.h"

class Time_Line__;

SInt32 PLAY_HEAD__Dispose_LINE_Window(Time_Line__& timeline);
// The x when the line already stands there, else 0 after placing it.
SInt32 PLAY_HEAD__RepositionPlayHeadIfNotAtCorrectPosition(Time_Line__& timeline);
SInt32 PLAY_HEAD__Draw_window_Contents_stage2(Time_Line__& timeline);

SInt32 PLAY_HEAD__Create_LINE_Window(Time_Line__& timeline);

// x 0 hides and detaches the line window; any other x shows it (unless c_playhead_hidden) and
// attaches it above the timeline window.
SInt32 PLAY_HEAD__Position_Timeline_Cursor_window(Time_Line__& timeline, SInt32 x);
SInt32 PLAY_HEAD__Draw_window_Contents(Time_Line__& timeline);
SInt32 PLAY_HEAD__Resize_Timeline_CURSOR_Window(Time_Line__& timeline);

// The window's side of the Time_Line__ members of the same names (time_line.h), which reach it
// through the timeline window calls.
SInt32 PLAY_HEAD__Resposition_Line_window_with_Scroll_and_Loop(Time_Line__& timeline, SInt32 force);
