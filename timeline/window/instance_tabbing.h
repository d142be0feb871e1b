// Tabbing between instances from the main key routing.
#pragma once

#include "platform/cf/types.h"

#include <functional>

class Time_Line__;
// Control-Tab: moves the play-head of the front timeline to the start of the next selected visible
// instance after it (Shift: the one before), skipping starts within 0.01 s of it. Nothing while
// capturing. True when the play-head moved.
bool Tab_To_Next_Selected_Instance();

// Searches over the live instances. The selected one with the smallest start (equal starts: the
// last found), 0 and no instance when none. The next after and before the reference instance
// (rows below, respectively above, it win ties at its start): the start found; after answers
// 36,000,000 when there is none, before 0; both 0 when the reference does not exist.
double INSTANCE_SELECTED__with_Smallest_START_time_312(const Time_Line__& timeline, SInt32& instance, SInt32& row);
double INSTANCE__get_next_instance_AFTER_instance_312(const Time_Line__& timeline, SInt32 instance, SInt32 row,
                                                      SInt32& out_instance, SInt32& out_row);
double INSTANCE__get_next_instance_BEFORE_instance_312(const Time_Line__& timeline, SInt32 instance, SInt32 row,
                                                       SInt32& out_instance, SInt32& out_row);
// Within the first second of the instance and its first half (also before its start).
bool isTimeCloseToStartOfInstance(const Time_Line__& timeline, double time, SInt32 row, SInt32 instance);
// Over the live instances of the selected rows (deleted ones skipped; rows, then instances,
// upward; ties keep the first found). The first starting more than 0.01 s after the time. The
// one after the reference instance (start b): a start of exactly b in a row below it at once,
// else the smallest start after b. The one before it, walking rows and instances downward: a
// start of exactly b in a row above it at once, else the greatest start before b. Outputs are
// set only when found; 0, or -1 when the reference does not exist.
SInt32 Get_Next_Instance_After_this_Time_in_a_selected_TL_Row(const Time_Line__& timeline, double time,
                                                              SInt32& instance, SInt32& row);
SInt32 Get_Next_Instance_After_this_instance_in_a_selected_TL_Row(const Time_Line__& timeline, SInt32 row,
                                                                  SInt32 instance, SInt32& out_row,
                                                                  SInt32& out_instance);
SInt32 Get_Prior_Instance_After_before_instance_in_a_selected_TL_Row(const Time_Line__& timeline, SInt32 row,
                                                                     SInt32 instance, SInt32& out_row,
                                                                     SInt32& out_instance);
// As the play-head moves: 0 without a green tab marker; else 1, and once the playing movie is
// within 0.08 s of it the movie stops there and the marker is cleared. A standing movie whose
// play-head was put past the marker keeps its time; the marker is cleared (0).
SInt32 handleGreenTabMarker(Time_Line__& timeline);
// Tab: nothing while an instance edit movie window exists. 0.
SInt32 Do_Key_Down__TAB(Time_Line__& timeline);
// For a key-down event only: selects the instance tabbed to (Shift: backwards), scrolls it into
// view, plays the movie and lets the editors follow; source 129 (a note window) leaves the
// timeline window where it is. 0.
SInt32 tabToNextInstanceAndPlay(Time_Line__& timeline, SInt32 source);
// Label mode's Tab, within the selected rows: stops the movies, selects only the next instance
// (backward: the one before), scrolls it into view, shifts the view to show it with the
// play-head at its start, plays the source movie up to its end (not later than 0.1 s before the
// view's end) and lets the editors follow. Nothing without a loaded source movie or without a
// selected row; with no instance to go to every instance is deselected. 1 when one was selected.
// playElsewhere, given the instance's start, may play it in another movie instead (true: the
// source movie stays stopped).
void updateEditorsForInstanceSwitch(Time_Line__& timeline, SInt32 row, SInt32 instance, SInt32 source);

// The window's side of the Time_Line__ members of the same names (time_line.h), which reach it
// through the timeline window calls.
SInt32 GetNextInstanceForLabelModeOrTrimInstanceMode(Time_Line__& timeline, long backward, SInt32& instance,
                                                     SInt32& row);
SInt32 tabToNextInstanceAfterOrBeforeCurrentTimeOrSelectedInstance312(Time_Line__& timeline, long backward,
                                                                      SInt32& instance, SInt32& row, double& start);
SInt32 labelModeTabToNextInstanceInSelectedRows(Time_Line__& timeline, bool backward,
                                                const std::function<bool(double)>& playElsewhere);
