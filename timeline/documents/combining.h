// Combining timelines into one whose rows of the same name are joined: with movies, each timeline's
// movie is appended to the combined movie and its instances shifted by the combined movie's length
// before; without, each timeline is shifted by the latest instance end reached so far. Main thread.
#pragma once

#include "platform/cf/types.h"
#include "model/timeline/instance_copying.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class Time_Line__;

// The timeline files of an entry: the entry itself when it is a timeline file (extension
// "TLcodes"), else the timeline files directly inside the folder (a movie package), by name; a link
// that leads out of the folder is left out, unread.
std::vector<std::string> PACKAGE__Get_Timelines_in_folder__or__file_if_it_is_a_timeline__1101(const std::string& path);

// Told before each timeline is combined (index, count, its path); true stops before that one.
using Combine_Progress = std::function<bool(std::size_t index, std::size_t count, const std::string& path)>;

// Appends the first timeline of each entry, in order, to the combined timeline: each shifted by the
// combined timeline's duration so far, which then grows to the latest instance end. Entries that
// hold no timeline, or whose timeline cannot be opened, are passed over. The number appended.
SInt32 Combine_Timeline_Files(const std::vector<std::string>& entries, Time_Line__& combined,
                              const Combine_Progress& progress = {});

// 0 when every timeline opens with its movie; else the answer to "The movie for timeline '…'
// cannot be opened. …": 1 combine without movies, 2 do not combine.
SInt32 KQ_COMBINE_TIMELINES_AreThereAnyTimelinesWithoutMovies(const std::vector<std::string>& timelines);

// The menu command: the timelines are collected in the combine panel, a new package ("combined
// timeline") is made through its save panel, and the timelines are combined into its timeline,
// with their movies unless the panel's "Don't create movie" box is (or once was) ticked or a movie
// is missing and the user agrees to go without; the combined movie becomes the package's movie and
// the timeline is saved and shown. Declining to go without movies removes the new package. 0; -1
// when the package has no timeline.
SInt32 COMBINE_TIMELINES__Dialog__v3__1009();
