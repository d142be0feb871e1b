// Copies the rows of an importers' timeline model into a timeline, in list order: a row appended
// for each model row, named, coloured only when the model row has a colour; its instances added
// from start to end plus the offset, making room or not; each instance's labels appended in order.
// Main thread.
#pragma once

#include "importers/sportsdata/model_timeline.h"

class Time_Line__;

// Appends the label (name, then group when it has one) to the instance (row and slot from 1).
void KQAppendModelLabel(Time_Line__& timeline, SInt32 row, SInt32 instance, const KQModelLabel& label);

void KQWriteModelTimeline(Time_Line__& timeline, const KQModelTimeline& model, double offset, bool makeRoom);
