// The labels tree: the labels master list spreadsheet of a timeline or a movie organiser, one row per label path (the
// outer group in column 1, the label last; a group repeated from the row above left empty).
// Main thread only.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"
#include "model/timeline/labels.h"

// A new, empty labels tree window; null when it cannot be made.
WindowRef LABELS_TREE__New_Labels_Tree_Window();
// Adds to the tree each label's path that no row matches yet (with validOnly, only paths that are
// no numbers or times; else every non-empty path; with shownOnly, of shown labels only); the
// number of rows added.
SInt32 LABELS_TREE__Add_Missing_Label_Paths(WindowRef tree_window, const xLabels_list& labels, bool validOnly,
                                            bool shownOnly = false);
// A new labels tree window recorded as the window's labels tree, holding the paths of the labels of
// every instance of a timeline window (not numbers or times), or of the shown labels of every
// active clip of a movie organiser window; null for another window or when it cannot be made.
WindowRef LABELS_TREE__MASTER_LIST___Create_a_Labels_Master_List_from_labels_in_ALL_instances___y703(WindowRef window);
// Drops empty rows and sorts the rows alphabetically by their groups and then their labels.
void LABELS_TREE__MASTER_LIST___Resort_Alphabetically_All_rows_after_adding_items(WindowRef tree_window);
// The row whose cells (group cells carried down when asked) match the path, or 0.
SInt32 XLABEL_GROUPS__Get_Row_in_SPREADSHEET_that_Matches_LABELS_Array(WindowRef tree_window, CFArrayRef path,
                                                                       SInt32 carry_down);
// Appends the path as a new row, leaving the sheet's changed flag alone (the labels of a timeline
// or an organiser filling their tree are no edit of it). 0.
SInt32 XLABEL_GROUPS__Add_LABELS_ARRAY_to_SpreadSheet(WindowRef tree_window, CFArrayRef path, SInt32 last_row_check);

// Adds the path of the label at the absolute position to the timeline window's labels tree (made
// from the labels of all instances when there is none) when no row matches it, re-sorting the
// tree: 0; -1 for a window that is no timeline window, a label without a path or no labels tree.
SInt32 LABELS_TREE__MASTER_LIST___U_P_D_A_T_E___for_this_Xlabel_abs__903(WindowRef window, SInt32 row, SInt32 instance,
                                                                         SInt32 position);
// Shows the labels tree of the timeline or movie organiser window in front, made from its labels
// when it has none; one without rows gets 5 empty rows. 0 (nothing for another window).
SInt32 LABELS_TREE__MASTER_LIST___Show_Linked_Window__y703(WindowRef window);
// "Show labels tree...": the same for the front-most visible timeline or movie organiser window.
SInt32 LABELS_TREE__MASTER_LIST___Show_Linked_Window__y703();
// The first timeline window, front to back, whose labels tree is the window; null when none or for
// null.
WindowRef LABELS_TREE__MASTER_LIST___Is_this_attached_to_an_existing_window(WindowRef window);

class Time_Line__;

// The window's side of the Time_Line__ members of the same names (time_line.h), which reach it
// through the timeline window calls.
SInt32 LABELS_LIST__Add_Labels_in_newly_Added_Instances_to_Labels_List(Time_Line__& timeline);
