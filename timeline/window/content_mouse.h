// Mouse presses in the content of a timeline window: the dispatch by area, the row-name column's
// width, and the instance area (select, toggle, drag to another row, drag an edge), each edit one
// step of the timeline's undo.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"

class Time_Line__;

// A press at a local point of the instance area: select, toggle, drag to another row, drag an edge.
void Handle_Click_In_Code_Area(Time_Line__& timeline, Point where);
// The press of a pop-up movie switching to the instance at a local point of the instance
// area: that instance alone ends selected and is the clicked one (none hit: none selected).
void Handle_Simple_Click_Code_Area_for_single_instance(Time_Line__& timeline, Point where);
// A press in the time bar (or an insert chord in a row): the play-head follows the mouse while
// the button is held; with Option and Command held an instance is drawn out in the first
// selected row and added at release. Nothing without a source movie.
void Handle_Click_In_Time_Bar(Time_Line__& timeline, Point where);
// Posts "NOTIFICATION__Post_Click_or_Drag_in_TimeLine_Time_Bar" with no sender and the source
// movie's duration ("current_movie_time_secs") and the window ("WindowRef") as numbers: 0; -1,
// posting nothing, unless the window has a timeline with a source movie.
SInt32 NOTIFICATION__Post_Click_or_Drag_in_TimeLine_Time_Bar(WindowRef window);
void Move_Play_Head_To(Time_Line__& timeline, double t);
// One step of the time-bar drag at time t: starts or stretches the instance being inserted, or,
// once Option or Command is let go, adds it.
void Do_Insert_instance_with_CommandKey(Time_Line__& timeline, double t);
// Adds the instance being inserted, making room among its row's instances: its number, 0 for none.
SInt32 Insert_Any_New_Instances_Permanently(Time_Line__& timeline);
// A rubber band from the point to the mouse selects the instances it covers, besides those
// selected before. Not re-entered while it runs.
void Drag_SELECTION_Area(Time_Line__& timeline, Point where);
// Drags the divider of the row-name column: at least the default width unless Option is
// held, at most 70 % of the window's width.
void Handle_Click_Adjust_Category_List_Width(Time_Line__& timeline);
// Drags the start (zone 1) or end (zone 2) of the instance, bounded by its neighbours.
void Handle_Drag_Instance_Edge(Time_Line__& timeline, Point where, SInt32 row, SInt32 instance, SInt32 zone);
// Drags the selected instances of the row to the row under the mouse at release: that row gets
// copies of them (the originals stay), then is separated, sorted and merged, as one undo step
// of the whole timeline. Released in its own row, only that tidying is done (no undo step when
// the row is tidy already); released off the rows, nothing.
void Handle_Drag_Instance_to_new_Row(Time_Line__& timeline, SInt32 row, SInt32 instance, Point where);
// Marks the row selected; unless keep_others, unmarks the others. Row 0 only unmarks.
void Select_CodeW_Row(Time_Line__& timeline, SInt32 row, SInt32 keep_others, SInt32 no_redraw);
// Records a timeline edit for the Edit menu and remembers the row for undo.
void Remember_Row_Edit(Time_Line__& timeline, SInt32 row);

// The front label edit window follows a click's selection: the clicked instance when it is now
// selected, else the first selected one (0, 0: after a selection by area).
void labelWindowsFollowSelection(Time_Line__& timeline, SInt32 row, SInt32 instance);

// The window's side of the Time_Line__ members of the same names (time_line.h), which reach it
// through the timeline window calls.
void Handle_Click_In_Content(Time_Line__& timeline, Point where);
