// What a change of a timeline announces. Every edit of a timeline ends in one "timeline_modified"
// notice (Time_Line__::Note_Change), posted on the main thread while the timeline still exists;
// its user info holds:
//   "window"    the timeline window (only timelines with a window announce);
//   "timeline"  the timeline's unique number (CFNumber), also under "unique_id";
//   "kind"      the kinds of change below, or-ed together (CFNumber);
//   "rows"      the row numbers changed, ascending (CFArray of CFNumber); empty: any row;
//   "old name"  with kTimelineChangeRowName, the row's name before (CFString);
//   "axis from", "axis to"  with kTimelineChangeTimeAxis, the old and new length in seconds;
//   "labels renamed"  with kTimelineChangeLabelNames, for each renamed label path an array of its
//               old path and its new path (CFArray of CFArray);
//   "scroll row"  with kTimelineChangeScrollToRow, the row to scroll into view (CFNumber);
//   "instance"  with kTimelineChangeLinkedLabels, the instance of the one row named (CFNumber);
//   "opaque"    with kTimelineChangeImported, whether the window is made fully opaque (CFBoolean).
// Observers read it with timelineChangeOf and redraw or recount from it alone. The requests of the
// window (Time_Line__::Note_Redraw) come by the same notice: nothing of the timeline changed, and
// what counts or keeps the timeline's contents passes over them (TimelineChange::changesNothingKept).
#pragma once

#include "platform/appkit/services/notification_center.h"
#include "platform/cf/array.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"

#include <vector>

class NSWindow;

enum TimelineChangeKind : UInt32 {
    kTimelineChangeInstances = 1u << 0,   // instances added, moved, removed or relabelled in the rows
    kTimelineChangeRows = 1u << 1,        // rows added, removed, reordered or replaced
    kTimelineChangeRowName = 1u << 2,     // one row renamed
    kTimelineChangeTimeAxis = 1u << 3,    // the time axis of a timeline without movie grew
    kTimelineChangeRowLook = 1u << 4,     // the colour of the rows
    kTimelineChangeMarkers = 1u << 5,     // the tab strip's markers
    // The tab strip's markers dragged with the mouse: the matrices of the timeline count again; the
    // strip draws itself.
    kTimelineChangeMarkersDragged = 1u << 6,
    kTimelineChangeLabelNames = 1u << 7,  // labels of instances renamed (renamed_labels)
    kTimelineChangeSelection = 1u << 8,   // rows or instances selected or deselected; nothing saved changed
    // Requests of the timeline's window; nothing of the timeline changed.
    kTimelineChangeRedraw = 1u << 9,        // the rows named drawn again; any row: the whole window
    kTimelineChangePlayHeadLine = 1u << 10, // the play-head line sized to the rows again
    kTimelineChangeScrollToRow = 1u << 11,  // the row scroll_row scrolled into view, in the order asked
    // After an import: the row-name column widened to the longest name, the scroll bars and zoom
    // controls reset, the labels master list sorted, the window redrawn and, with opaque, it and its
    // child windows made fully opaque.
    kTimelineChangeImported = 1u << 12,
    kTimelineChangeLinkedLabels = 1u << 13, // the label edit window linked to the instance shows it again
    // With any of the requests: the window answers before the notice returns, for a caller that shows
    // its progress between events or flushes the window next; else once per turn of the main queue.
    kTimelineChangeAtOnce = 1u << 14,
};

// The kinds after which nothing that a file, a count or a search keeps of the timeline differs.
inline constexpr UInt32 kTimelineChangeNothingKept = kTimelineChangeSelection | kTimelineChangeRedraw |
    kTimelineChangePlayHeadLine | kTimelineChangeScrollToRow | kTimelineChangeImported | kTimelineChangeLinkedLabels |
    kTimelineChangeAtOnce;

// A label path (the label's own name, then its groups outwards) before and after a rename.
struct RenamedLabel {
    CFRef<CFArrayRef> old_path;
    CFRef<CFArrayRef> new_path;
};

struct TimelineChange {
    NSWindow* window = nullptr;
    SInt32 timeline = 0;
    UInt32 kinds = 0;
    std::vector<SInt32> rows;   // empty: any row
    CFRef<CFStringRef> old_name;
    double axis_from = 0;
    double axis_to = 0;
    std::vector<RenamedLabel> renamed_labels;   // each old path once, in the order renamed
    SInt32 scroll_row = 0;   // with kTimelineChangeScrollToRow
    SInt32 instance = 0;     // with kTimelineChangeLinkedLabels
    bool opaque = false;     // with kTimelineChangeImported

    bool anyRow() const { return rows.empty(); }
    // Only the selection or requests of the window: the timeline's contents are as they were.
    bool changesNothingKept() const { return (kinds & ~kTimelineChangeNothingKept) == 0; }
};

// "timeline_modified".
CFStringRef timelineModifiedNoticeName();

// The change a "timeline_modified" notice carries; false for any other notice.
bool timelineChangeOf(const NSNotification& notice, TimelineChange& change);
// Posts the notice of the change (see above).
void postTimelineChange(const TimelineChange& change);

// "timeline_changed": a timeline was opened, closed or renamed, so lists of timelines (the
// matrices' timeline menus) are built again. No user info.
CFStringRef timelineListNoticeName();
void postTimelineListChange();
// "timelines_reread": the instances of any timeline may have changed at once (a timeline read from
// a file, timelines combined), so whatever counts them reads every row again. No user info.
CFStringRef timelinesRereadNoticeName();
void postTimelinesReread();

// "instance_labels_changed": labels were added to the selected instances of a timeline from a code
// window; the label edit windows then follow their timeline's selection and redraw. No user info.
CFStringRef instanceLabelsChangedNoticeName();
void postInstanceLabelsChanged();

// The coding mode the model labels by, in the legacy numbering (capture 4, code 1, label 2, edit 3,
// report 5; 0: no code window), as the code windows answer it through ModelServices
// (model/services.h); without them the mode is 0.
inline constexpr SInt32 kCodingModeLabels = 2;
SInt32 timelineCodingMode();
// The coding mode of the first visible code window of either kind, legacy or not (same numbering),
// as the movie players ask for it; without the code windows 0.
SInt32 frontCodingMode();

// What coding hands to the model when it adds an instance: the recording and coding state of the
// moment, decided by the code window and the recorders.
struct TimelineCodingState {
    // The older capture records: a timeline without movie grows with the instances coded, and
    // times are not limited to a movie.
    bool older_capture_recording = false;
    // The HD recorder records and the coding is capture coding: a new instance only trims the
    // row's last one instead of making room.
    bool capture_coding = false;
};
