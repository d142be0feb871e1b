// Scores and events of an intercut: row 1 of a timeline holds the scores, the rows below the
// events. A FAKE score (instance_STRUCT::fake) stands in for a missing one while an intercut movie
// is made. Instance numbers here count the visible instances of a row from 1; times are seconds.
// Main thread.
#pragma once

#include "model/timeline_edit_problem.h"
#include "platform/cf/types.h"

class Time_Line__;

// Moves the start of an instance 2e-8 s later while another row has one with exactly the same
// start, examining again from row 1 after each move. 0, or -1 after 1000 moves.
SInt32 Make_sure_no_instances_have_the_same_start_time(Time_Line__& timeline);
// Adds a FAKE score after the first event wherever two or more events follow one score, and one
// from -0.001 s to 0.099 s when an event comes before every score. 0, or -1 without rows.
SInt32 Insert_FAKE_Instances_for_missing_Scores_Into_Timeline(Time_Line__& timeline);
// Adds a FAKE instance of the duration to the row 1e-8 s after the earliest visible start g in
// rows first to last with time < g < 360000055 s. 0; -1 for rows out of range, or when no such
// start exists (problem missingDataNotInserted, for the analyst; otherwise none).
SInt32 Insert_Fake_Instance_in_Row_just_after_first_Instances_in_rows_between(Time_Line__& timeline, SInt32 row,
                                                                             double time, SInt32 first, SInt32 last,
                                                                             double duration,
                                                                             TimelineEditProblem& problem);
// Deletes every FAKE instance and sorts the rows that lost one. 0.
SInt32 Remove_FAKE_Instances(Time_Line__& timeline);
// The instance's FAKE flag; 0 for a missing instance.
SInt32 Is_this_a_FAKE_Instance(const Time_Line__& timeline, SInt32 row, SInt32 instance);
SInt32 Count_FAKE_Instances(const Time_Line__& timeline);
// Visible instances of the row starting strictly between a and b.
SInt32 Count_Instances_Starting_between(const Time_Line__& timeline, SInt32 row, double a, double b);
// How many visible instances lead the row with a start before the time, counted up to the first
// that does not; 0 for a row out of range.
SInt32 Get_instance_that_starts_just_before_this_time(const Time_Line__& timeline, SInt32 row, double time);

// 1 when the spans a…b and c…d (each in either order) overlap or touch, else 0.
SInt32 doTimesOverlap(double a, double b, double c, double d);
