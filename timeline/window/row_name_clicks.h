// What a press on a row's name does besides selecting rows: the row title menu, the row drag and
// the live insertion of an instance while the movie plays. Main thread.
#pragma once

#include "model/timeline/time_line.h"

// One live insertion on a row: the instance appears once the play-head has moved more than
// kLiveInsertionLeastMove past the start, as one undo step of the row, and follows the play-head
// until finished. Its text is a single space while it grows and empty after.
class LiveInsertion {
public:
    LiveInsertion(Time_Line__& timeline, SInt32 row, double start);
    // The play-head now at t.
    void step(double t);
    // Sorts and merges the row when an instance was made: the instance's number before sorting,
    // 0 when none was made.
    SInt32 finish();

private:
    Time_Line__& timeline_;
    SInt32 row_;
    double start_;
    SInt32 instance_ = 0;
};

inline constexpr double kLiveInsertionLeastMove = 1e-5;

// While Shift and the mouse stay held on the row's name, records an instance from where the
// play-head was at the press to where it is, one undo step of the row, then sorts and merges the
// row. Not re-entered while one runs. The new instance's number, or 0.
SInt32 Do_Insert_instance_while_playing(Time_Line__& timeline, SInt32 row);
// The row title menu: Edit row, Add row, Play selected instances, Delete selected rows, Duplicate
// selected rows; the item chosen last is ticked the next time. 0.
SInt32 Handle_Popup_Menu_In_ROW_TITLE(Time_Line__& timeline, SInt32 row);
// A press on a row's name: once the mouse moved more than 5 pixels up or down, the selected rows
// move at release, as one undo step, below the row under the top of the dragged block (to the top
// above the rows, to the end past them). 0.
SInt32 Drag_ROWS(Time_Line__& timeline, Point where);
