// Reading the timeline dictionary (timeline_dictionary.h writes it) into a timeline: the bounds a
// dictionary must keep, its rows with their instances, ids, labels, notes and drawings, the
// timeline's id, linked movie, note, controls and remembered view. What a window takes from it (its
// place, title, source movie, labels tree sheet and drawing layer) is read by the opening of a
// timeline window (timeline/documents/opening.h), which calls these steps in turn.
//
// Values of the wrong type count as missing; paths and ids longer than the bounds are not kept.
// Main thread.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/types.h"
#include "platform/toolbox/quickdraw.h"

class Time_Line__;

// Bounds on what a timeline dictionary may ask for; a file beyond them is refused.
inline constexpr CFIndex kMaximumDictionaryTimelineRows = 10'000;
inline constexpr CFIndex kMaximumDictionaryTimelineInstances = 1'000'000;
inline constexpr CFIndex kMaximumDictionaryTimelineLabels = 4'000'000;
inline constexpr CFIndex kMaximumDictionaryLabelPathStrings = 100;
// The longest path or id string kept from a dictionary, in characters.
inline constexpr CFIndex kMaximumDictionaryPathLength = 4096;

// Adds every row of the dictionary's "rows" array to the timeline, with the timeline's note and its
// window's rectangle when the dictionary holds them. 0, also for a null dictionary.
SInt32 TIMELINE_DICTIONARY__Add_Row_and_instance_data_to_timeline(Time_Line__& timeline, CFDictionaryRef dictionary);

// "category_width" limited to 125..1200; 125 when missing.
SInt32 KQGetCategoryWidth(CFDictionaryRef dictionary);

namespace timeline {

// Whether a dictionary may be read, and why not.
enum class [[nodiscard]] ReadingVerdict {
    readable,
    newerVersion,    // a time transform selector of 6 or more
    tooLarge,        // beyond the bounds above
    lateInstances,   // an instance at or after the deleted-instance time
    damagedRows,     // "rows" that is no array
};

ReadingVerdict Reading_Verdict(CFDictionaryRef dictionary);

// Whether the dictionary's rows, instances and labels stay within the bounds above (so that a file
// holding it is not refused for its size). Rows written straight from a timeline (a save's
// dictionary) count what their last write held.
bool Dictionary_Within_Bounds(CFDictionaryRef dictionary);

// The "rows" array taken out of the dictionary, which becomes a copy without it. When the caller
// held the only reference, each row is then held only by the array taken: Read_Timeline_Values
// frees each row's part of the document once it is built.
CFRef<CFMutableArrayRef> Take_Rows(CFRef<CFDictionaryRef>& dictionary);

// A reading begins: change notices are held and the stored times are read through the
// dictionary's time transform.
void Begin_Reading(Time_Line__& timeline, CFDictionaryRef dictionary);
// The timeline's id, linked movie path (not while quick-opening for a search), note and its
// window's rectangle, then the rows taken, each let go of once it is built.
void Read_Timeline_Values(Time_Line__& timeline, CFDictionaryRef dictionary, CFMutableArrayRef rows);
// "controls": control states, instance-notes lines (at least 1), time offset and display flags,
// merge mode (1 to 4, else 1) and the four tab-strip markers. Nothing without "controls".
void Read_Controls(Time_Line__& timeline, CFDictionaryRef dictionary);
// The remembered movie view and the row name column's width.
void Read_Remembered_View(Time_Line__& timeline, CFDictionaryRef dictionary);
// The reading ends: the timeline is not marked changed, whatever the loading did, and the open
// windows are told (not while quick-opening for a search).
void Finish_Reading(Time_Line__& timeline);

// The source movie window's rectangle: "window_rectangle_movie" without its bar, else (and while
// quick-opening for a search) the default.
Rect Stored_Movie_Rectangle(CFDictionaryRef dictionary);

}  // namespace timeline
