// Label counts into the front statistical window: the analyst types labels down column 1 and the
// commands count how often each occurs on the instances of timeline rows (codes). "Apply codes by
// labels" counts, for the front timeline, the codes titled in columns 2 on; "Count labels for
// single code across open timelines" counts the code titled in column 1 in every open timeline, a
// column per timeline and a "Total". Main thread.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// How many visible labels of the visible instances of the row named so contain the label text
// (as the timeline counts labels); 0 for an empty name, a window without a timeline or no such row.
SInt32 STATS__Count_Labels_in_Row(CFStringRef label, CFStringRef rowName, WindowRef timelineWindow);
// "Apply codes by labels". 0; -1 after telling the user what is missing.
SInt32 REPORT__Apply_Codes_by_Labels_Report();
// "Count labels for single code across open timelines". 0; -1 after telling the user what is
// missing; -3 for a statistical window without its sheet.
SInt32 REPORT__Apply_labels_for_single_code_across_open_Timelines();
