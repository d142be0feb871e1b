// Copies of instances, rows and whole timelines from one timeline window into another, appending
// a timeline with its movie to another, copying the property-list and text files of a timeline
// package, and "Merge timeline windows". Windows are looked up in the window registry before use.
// Main thread.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

class Time_Line__;
class Timeline_Appender;

// Results of TIMELINE__Copy_Timeline_to_Timeline__ALL_contents.
inline constexpr SInt32 kCopyNoSourceWindow = -4745344;
inline constexpr SInt32 kCopyNoDestinationWindow = -4745343;
inline constexpr SInt32 kCopyNoSourceTimeline = -2;
inline constexpr SInt32 kCopyNoDestinationTimeline = -1;

// Copies what an instance carries besides its times (labels, free text, movie-part fields) from
// the source instance to the destination instance. 0, also when either is missing.
SInt32 TIMELINE__Copy_Instances_Info_SINGLE_Instance__ROOT__707(WindowRef source, SInt32 source_row,
                                                               SInt32 source_instance, WindowRef destination,
                                                               SInt32 destination_row, SInt32 destination_instance);
// For each visible instance of the source row (only the selected ones with selected_only), an
// instance of its times plus the offset (a negative result becomes 0) in the destination row, with
// the content copied; then, unless timelines are being combined, the destination's change notice.
// 0, or -1 for a window that is no timeline window or a row out of range.
SInt32 Copy_Instances_Info(WindowRef source, SInt32 source_row, WindowRef destination, SInt32 destination_row,
                           double offset, SInt32 selected_only);
// Trims both timelines' instances to their movies, then for each named source row (with
// selected_only: each row holding a selected instance) copies its instances (only the selected ones
// with selected_only) with the source's append_time_offset into the destination row of the same
// name, made at the end when there is none, and gives that row the source row's colour. 0, or one
// of the kCopy results.
SInt32 TIMELINE__Copy_Timeline_to_Timeline__ALL_contents(WindowRef source, WindowRef destination,
                                                         SInt32 selected_only);
// Appends the whole source movie to the end of the destination movie and copies every source
// instance into the destination, later by the destination's duration before the append, as
// TIMELINE__Copy_Timeline_to_Timeline__ALL_contents does. A combination passes its appender of the
// destination timeline; without one the append is a pass of its own. 0; without a change: -3 / -4
// for a missing source / destination window, -6 / -7 for a missing timeline, -8 / -9 for a missing
// source movie window, -10 / -11 for a missing movie, -1 for a source movie of no duration.
SInt32 TIMELINE__Append_timeline_to_timeline(WindowRef source, WindowRef destination, Timeline_Appender* passes = nullptr);
// Copies the files ending in ".plist", then those ending in ".txt", from the folder of the source
// timeline's document to the folder of the destination's; nothing when either has no folder. 0, or
// the kCopy results for missing windows and timelines.
SInt32 PACKAGE__TIMELINE__Copy_plist_and_text_files_from_to_timeline_packages(WindowRef source,
                                                                             WindowRef destination);
// "Merge timeline windows": a new timeline window without a movie holding the rows of every other
// timeline window that have selected instances, with those instances and the row colours, sorted
// and merged. 0 (also when no window could be made); -1 with a message without a timeline window;
// -2 with a message when no timeline window has a selected instance.
SInt32 Merge_timeline_windows();
// A new shown timeline window without a movie holding a copy of the front timeline, its time axis
// as long as the front timeline's (movie or recorded length, at least its latest instance end),
// all of it in view. Null, with "Please open a timeline.", without a front timeline window.
WindowRef TIMELINE_Create_timeline_without_a_movie__1009();

// For each visible selected instance of the source row, with its times
// limited to the movie, adds an instance of those times plus the offset to the destination
// row of the destination timeline window, with the source's labels, free text, drawing and padding
// number. 0, also when selected_only is not 1 (nothing is copied then); 1 for a row out of
// range or a window that is not a timeline window.
SInt32 Export_Instances(Time_Line__& timeline, SInt32 source_row, WindowRef destination, SInt32 destination_row,
                        double offset, SInt32 selected_only);
