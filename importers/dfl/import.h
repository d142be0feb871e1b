// The DFL XML import: the match's event file chosen in an open panel whose accessory picks the
// destination (a new timeline, titled after the file, or an open one); the match files are read
// and their rows appended to the destination, where overlapping instances of a row are merged
// (with their labels) unless the feature toggle for split instances is on. A failed read shows its
// message and makes no window. Main thread only.
#pragma once

#include "importers/dfl/rows.h"

class Time_Line__;

namespace KQDFLImportManager {

// The menu command "DFL XML".
void presentOpenPanel();
// Appends the rows to the timeline: each a new row, named and coloured; overlapping instances of a
// row merged into one unless split is set.
void appendRows(Time_Line__& timeline, const DFLRows& rows, bool split);

}  // namespace KQDFLImportManager
