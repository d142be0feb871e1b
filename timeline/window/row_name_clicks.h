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
