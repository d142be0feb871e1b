// One step of coding (one press or release of code buttons) on the timelines it changes: the undo
// of the step, the instances it adds from coding, the sorting and merging of the rows it leaves
// unsorted, and one announcement of the coded timeline's change when it finishes.
//
// The undo is taken on the first timeline the step changes: one row, as it was before the step,
// widened to the whole timeline when a second row changes or a row is added. A first change that
// only puts one instance into its row leaves that row to be read when needed, at the latest
// before the step's next change. Main thread only.
#pragma once

#include "platform/cf/types.h"
#include "timeline_change.h"

#include <vector>

class Time_Line__;

class TimelineCodingStep {
public:
    TimelineCodingStep() = default;
    ~TimelineCodingStep();
    TimelineCodingStep(const TimelineCodingStep&) = delete;
    TimelineCodingStep& operator=(const TimelineCodingStep&) = delete;

    // Starts a step coding the timeline (null: none); its changes gather into one announcement
    // until finish. An unfinished step before is finished without sorting.
    void begin(Time_Line__* coded);
    // Before the step changes the row of the timeline (insertOnly: only puts one instance into it).
    void rememberRow(Time_Line__* timeline, SInt32 row, bool insertOnly = false);
    // Before the step adds a row to the timeline.
    void rememberRowsAdded(Time_Line__* timeline);
    // Adds an instance from coding to the row of the timeline with the step's undo (see
    // Time_Line__::Add_Instance_From_Coding; without makeRoom it overlaps, to be merged by finish).
    // The new instance's number, or 0.
    SInt32 addInstance(Time_Line__* timeline, SInt32 row, double start, double end, bool makeRoom,
                       const TimelineCodingState& state);
    // Sorts the timeline's rows by name, then by colour, when the step finishes (after coding added
    // a row, with the timeline preference asking for it).
    void sortRowsWhenFinished(Time_Line__* timeline) { rowsToSort_ = timeline; }
    // With endedCodes, sorts out and merges every row of the coded timeline that needs it; sorts the
    // rows when asked; then announces the coded timeline's change.
    void finish(bool endedCodes);

private:
    bool startUndo(Time_Line__* timeline);

    Time_Line__* coded_ = nullptr;
    bool open_ = false;
    Time_Line__* undone_ = nullptr;
    std::vector<SInt32> rememberedRows_;
    bool wholeRemembered_ = false;
    SInt32 insertOnlyRow_ = 0;   // the row whose undo entry waits for its row after one insert
    Time_Line__* rowsToSort_ = nullptr;
};
