// The timeline dictionary: the property-list form of a whole timeline (its rows with their live
// instances and labels, the window controls and markers, the window rectangle, the duration and
// the paths of its file and linked movie), or of one row for undo. It is what the timeline file
// holds; its keys are named in timeline_keys.h and timeline_reading.h reads it back. Keys and value
// types are fixed, since stored files rely on them: times and durations are reals written exactly
// as the timeline holds them, rectangle values, colours and counts are integers, control states
// are booleans. An instance is live, and written, only when its start
// and end both lie below 36,000,000 s. A missing element leaves its key or entry out; no builder
// shows a message. Nothing in a dictionary refers back to the timeline.
//
// Ownership: every builder returns a new object that the caller releases (or null). Main thread;
// the window forms answer null on any other thread.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/url.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"
#include "row_instances_copy.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

class NSWindow;
class Time_Line__;
struct row_struct;

// "window_rectangle_movie" holds the source movie window's content rectangle with a bar of this
// height below the movie, whatever the window's own bars; opening takes it off again.
inline constexpr SInt16 kStoredMovieBarHeight = 21;

// What the windows of a timeline add to its whole dictionary, as they see it now.
struct TimelineWindowState {
    std::optional<Rect> movie_window;    // the source movie window as "window_rectangle_movie" keeps it; none: no window
    bool movie_attached = false;         // the movie window holds a movie
    bool movie_loops = false;
    CFURLRef recent_matrix = nullptr;    // the matrix last quick-opened from the timeline window; not retained
};
// The window side gives it through ModelServices::windowStateOf (model/services.h); until
// then every timeline has none.

// The instances of a timeline's rows as last copied (timeline/row_instances_copy.h), each with its
// row's revision then (row_struct::revision). Building with it, a row whose revision and free
// texts are as they were gets the copy made before instead of a new one, so that a build costs
// what changed since the last. The copies are never changed once made.
class TimelineDictionaryRowCache {
public:
    // The row's instances: the kept copy while still true, else a new one, then kept.
    CFTypeRef instances(Time_Line__& timeline, SInt32 row);
    // Forgets the copies of rows not asked for since the last call.
    void keepOnlyFresh();

private:
    struct Kept {
        std::uint64_t revision = 0;
        CFRef<const RowInstancesCopy*> instances;
    };
    std::unordered_map<const row_struct*, Kept> kept_;
    std::unordered_map<const row_struct*, Kept> fresh_;
    LabelPathPool labels_;
};

// The whole-timeline dictionary of a timeline; the forms that take a window are in
// ui/windows/window_timeline_edits.h. The one with a cache is for undo only: its rows hold their instances as compact copies instead of
// arrays, shared with the dictionaries built before for unchanged rows, and only the timeline
// reads them back.
CFMutableDictionaryRef TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(Time_Line__* timeline);
CFMutableDictionaryRef TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(Time_Line__* timeline,
                                                                        TimelineDictionaryRowCache& cache);
// The same for saving as XML: its "rows" is a TimelineRowsXML, written straight from the timeline
// as the rows of the whole dictionary are written; the timeline outlives the dictionary unchanged.
CFMutableDictionaryRef TIMELINE_DICTIONARY__Get_Dictionary_for_Saving(Time_Line__* timeline);

// The "rows" array: every row for row 0, else only that row (one element, or none for a number
// outside 1..row count). Gives the rows and instances that have none their unique ids. Null for
// a null timeline.
CFMutableArrayRef TIMELINE_DICTIONARY__Get_Rows_Array(Time_Line__* timeline, SInt32 row);

// The controls dictionary: control states, the instance-notes line count (negative as 0), the
// four strip markers, the time offset and display flags, the merge mode. Null off the main thread
// or without a timeline.
CFMutableDictionaryRef TIMELINE_DICTIONARY__Create_CONTROLS_Dictionary_from_timeline(const Time_Line__* timeline);

// "rows" holding the one row, and "undo_row" its number; null for a row outside 1..row count or
// without a timeline.
CFMutableDictionaryRef TIMELINE_DICTIONARY__Get_Dictionary_for_SINGLE_ROW_in_timeline(Time_Line__* timeline, SInt32 row);

// The "color" entry of a row dictionary; null for a row outside 1..row count or a null timeline.
CFMutableDictionaryRef TIMELINE_DICTIONARY__Get_Row_Colour(Time_Line__* timeline, SInt32 row);
// The "rows" array of the one row with the given colour and without the instance of that unique
// id (none for a null id), as it was before that instance was put into it. As
// TIMELINE_DICTIONARY__Get_Rows_Array otherwise.
CFMutableArrayRef TIMELINE_DICTIONARY__Get_Row_without_Instance(Time_Line__* timeline, SInt32 row, CFStringRef uniqueID,
                                                                CFDictionaryRef colour);

// The dictionary stored in a timeline file, or in the first timeline file (by name) inside a
// folder or package. *readDirectly is set when it was read as a property list; files that hold
// none (the older text form) are not converted here and give null. Both flags are cleared first
// and may be null. The second form drops them.
CFDictionaryRef TIMELINE__Get_Full_Timeline_Dictionary_from_NSURL(CFURLRef url, Boolean* readDirectly,
                                                                  Boolean* converted);
CFDictionaryRef TIMELINE__Get_Full_Timeline_Dictionary_from_NSURL(CFURLRef url);

// Prints the text and the dictionary's description on the developer console.
void TIMELINE_DICTIONARY__Show(CFDictionaryRef dictionary, CFStringRef text);

namespace timeline {

// The timeline dictionary held in the file: a new dictionary (the caller releases it), or null
// when the file cannot be read, is larger than a property list may be, or holds no dictionary.
CFDictionaryRef Read_Timeline_Dictionary_File(const std::string& path);
// The same for opening the file: read block by block (an XML file is never held whole), each row's
// "instances" read as it streams in, as StreamedInstances.
CFDictionaryRef Read_Timeline_File_for_Opening(const std::string& path);

}  // namespace timeline
