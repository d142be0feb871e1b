// Menu commands that shift or copy the instances of the front timeline window: the nudges and the
// duplication of rows. Each is one step of the timeline's undo. Main thread only.
#pragma once

// The next nudge step in seconds: 0.002 s, growing by 0.01 s with each nudge less than 10 ticks
// after the one before, at most 5 s; a pause of 10 ticks or more starts again. Shared by all
// timelines.
double Get_Nudge_Increment();
// "Nudge all instances left" and "Nudge all instances right": every visible instance of the front
// timeline moves by the nudge step.
void Nudge_all_codes_left();
void Nudge_all_codes_right();
// "Duplicate selected rows": copies the selected rows of the front timeline (Option held: to the
// end); a message when no row is selected.
void Duplicate_Selected_Time_Line_Window_Rows();
