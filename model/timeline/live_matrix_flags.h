// The live code matrix's search over one instance: the steps that flag the instances of a row, one
// qualifier at a time, applied here to a single instance so that a whole chain can be evaluated per
// instance.
#pragma once

#include "model/timeline/instance.h"

#include <string_view>

// The count of live code matrix and matrix windows: each window adds one when it opens; a
// timeline's search for a linked matrix skips while it is 0 and counts the windows again.
extern SInt32 g_a_LIVE_CODE_MATRIX_WINDOW_window_exists;
// Non-zero when the matrix windows are to be recounted and redrawn by the next idle pass
// (MATRIX__Redraw_all_Matrices_if_necessary), which clears it.
extern SInt32 g_REDRAW_matrix_windows;

namespace timeline {

// The text a search matches the label by: that of a visible label, not empty and at most 255 bytes;
// empty for any other label.
std::string_view searchableText(const xLabels_class__& label);

// A visible label of the instance whose text is the given one.
bool hasVisibleLabel(const instance_STRUCT& instance, std::string_view text);

// The instance ends at or after the range's start and starts before its end.
bool inLiveMatrixRange(const instance_STRUCT& instance, double range_start, double range_end);

// The flag after one qualifier: Or sets it with the text, And keeps it only with the text, Not only
// without it; any other operator leaves it.
bool applyLiveMatrixOperator(bool flagged, SInt32 op, const instance_STRUCT& instance, std::string_view text);

}  // namespace timeline
