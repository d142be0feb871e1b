// Copies of the instances of one row that carry a label into another row, and the split of a
// combined row of an imported game into the " behind" rows of its two teams. Main thread.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"

class Time_Line__;

// Modes of Copy_Instances_with_Labels_from_row_to_row: what label the copy gets besides the extra one.
inline constexpr long kCopyLabelledWithTheLabel = 207634;
inline constexpr long kCopyLabelledWithTheSourceRowName = 356345;

// For each live instance of the source row and each of its labels whose text equals the label
// exactly (case and diacritics count), a new instance with the same times in the target row
// (undoably), labelled as the mode says and with the extra label when that is not empty. An
// instance that carries the label twice is copied twice. 0.
SInt32 Copy_Instances_with_Labels_from_row_to_row(Time_Line__& timeline, CFStringRef label, SInt32 sourceRow,
                                                  SInt32 targetRow, long mode, CFStringRef extraLabel);
// The instances of the row named rowName that carry the away team's name go to the row named
// away + " behind", those with the home team's name to home + " behind", each also labelled
// "rushed". 0; -1 (a console line names it) when a row is missing, copies already made staying.
SInt32 Separate_RUSHED_BEHIND_row_into_teams_and_put_in_BEHINDS(Time_Line__& timeline, CFStringRef rowName,
                                                                CFStringRef away, CFStringRef home);
