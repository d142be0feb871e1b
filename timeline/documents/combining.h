// Combining timelines: the timelines of several files, each appended after the latest instance end
// reached so far, into one timeline whose rows of the same name are joined. The movies of the
// timelines are not combined. Main thread.
#pragma once

#include "platform/toolbox/types.h"

#include <string>
#include <vector>

class Time_Line__;

// Copies every named row of the source into the target (only rows with a selected instance, and
// only those instances, when selected_only is set): the target row of the same name, or a new last
// row of that name; every visible instance shifted by offset (negative results become 0) with its
// labels, free text and movie-part fields; the target row then takes the source row's colour. 0.
SInt32 TIMELINE__Copy_Timeline_to_Timeline__ALL_contents(const Time_Line__& source, Time_Line__& target, double offset,
                                                         bool selected_only);

// The timeline files of an entry: the entry itself when it is a timeline file (extension
// "TLcodes"), else the timeline files directly inside the folder (a movie package), by name.
std::vector<std::string> PACKAGE__Get_Timelines_in_folder__or__file_if_it_is_a_timeline__1101(const std::string& path);

// Appends the first timeline of each entry, in order, to the combined timeline: each shifted by the
// combined timeline's duration so far, which then grows to the latest instance end. Entries that
// hold no timeline, or whose timeline cannot be opened, are passed over. The number appended.
SInt32 Combine_Timeline_Files(const std::vector<std::string>& entries, Time_Line__& combined);

// The menu command: the timelines are collected in the combine panel, a new package ("combined
// timeline") is made through its save panel, and the timelines are combined into its timeline,
// which is saved and shown. Movies are not combined. 0; -1 when the package has no timeline.
SInt32 COMBINE_TIMELINES__Dialog__v3__1009();
