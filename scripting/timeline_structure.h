// The timeline structure dictionary: the plain property-list copy of an open timeline that scripts
// read. Keys: "rows", "title", "marker1" and "marker2" (seconds, the earlier first), "unique_id"
// (the timeline's number), "end_time" (seconds); a row has "name", "instances", "unique_id" (text)
// and "color" ({"red", "green", "blue"}, 0 to 1); an instance has "start_time", "end_time",
// "labels" (its visible label paths, each an array of texts) and "unique_id" (text). Deleted
// instances are left out. Main thread.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/base.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"

#include <functional>

class Time_Line__;

// The timeline of the front-most timeline window whose name (the last path component of its title)
// is window_title; without a title, of the front-most timeline window, whose name is then written
// to window_title. Null when there is none.
Time_Line__* get_Timeline(CFRef<CFStringRef>& window_title);

// The name of a timeline or code window: the last path component of its title ("" for none).
CFRef<CFStringRef> Timeline_Window_Name(CFStringRef window_title);

// Visits the timeline of each timeline window, front to back, with the window's name, until the
// visit answers false.
void visitTimelineWindows(const std::function<bool(Time_Line__& timeline, CFStringRef name)>& visit);

// What the structure of a row holds, handed out without making its dictionaries: the row's name
// ("" for none) and id, then each instance left in (given an id when it had none) with each of its
// visible label paths, whose items may be other than texts.
class TimelineRowReader {
public:
    virtual ~TimelineRowReader() = default;
    virtual void row(CFStringRef name, CFStringRef uniqueId) = 0;
    virtual void instance(double start, double end, CFStringRef uniqueId) = 0;
    virtual void labelPath(CFArrayRef path) = 0;   // of the last instance
};

// Reads one row (from 1) of the timeline as its structure holds it; nothing outside 1..row count
// or off the main thread (logged).
void readTimelineRow(Time_Line__& timeline, SInt32 row, TimelineRowReader& reader);

// Class methods of the dictionary category NSDictionary(NSDictionary_WX).
class NSDictionary_WX {
public:
    // The structure of the timeline that get_Timeline finds for the title (nil for the front one);
    // null when none.
    static CFRef<CFMutableDictionaryRef> from_timeline(CFStringRef window_title);
    // A new structure of the timeline under that title; null for a null timeline or off the main
    // thread (logged). A missing title is logged and the empty text used. Instances without an id
    // are given one.
    static CFRef<CFMutableDictionaryRef> from_timeline_structure(Time_Line__* timeline, CFStringRef window_title);
    // The structure without its "rows", as from_timeline_structure makes it otherwise.
    static CFRef<CFMutableDictionaryRef> from_timeline_heading(Time_Line__* timeline, CFStringRef window_title);
    // The structure of one row (from 1) of the timeline, as in "rows"; null outside 1..row count, for
    // a null timeline or off the main thread.
    static CFRef<CFMutableDictionaryRef> from_timeline_row(Time_Line__* timeline, SInt32 row);
};
