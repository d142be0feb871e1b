// Copying what an instance carries besides its times, between records of any timelines.
#pragma once

#include "instance.h"
#include "platform/toolbox/windows/window.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <span>

class Time_Line__;

namespace timeline {

// The earliest start and the latest end of some visible instances; without any, infinity and 0.
struct Visible_Span {
    double earliest_start = std::numeric_limits<double>::infinity();
    double latest_end = 0;

    void add(const Visible_Span& other)
    {
        earliest_start = std::min(earliest_start, other.earliest_start);
        latest_end = std::max(latest_end, other.latest_end);
    }
    void add(const instance_STRUCT& record)
    {
        if (record.is_visible())
            add(Visible_Span{record.start_time, record.end_time});
    }
};

// Asks for the cache lines of size bytes from start. Inlined into its caller, as is
// prefetchContentAhead: as functions of their own the compiler finds them free of effects and drops
// their calls.
[[gnu::always_inline]] inline void prefetchBytes(const void* start, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(start);
    for (std::size_t at = 0; at < size; at += 64)
        __builtin_prefetch(bytes + at);
}

// A pass that copies the content of many records waits mostly on memory: the records, their label
// lists, labels and texts lie apart. Each is asked for some records ahead of its use, every level
// once the level above has come. recordAt(ahead) is the record the pass reads that many records
// after the present one, null past the last.
template <typename RecordAt>
[[gnu::always_inline]] inline void prefetchContentAhead(RecordAt recordAt)
{
    constexpr int kRecordsAhead = 16;
    constexpr int kListsAhead = 8;
    constexpr int kLabelsAhead = 4;
    constexpr int kTextsAhead = 2;
    if (const instance_STRUCT* r = recordAt(kRecordsAhead)) {
        // From the record's start to the end of what a copy reads from it.
        const auto* end = reinterpret_cast<const char*>(&r->movie_part_file + 1);
        prefetchBytes(r, static_cast<std::size_t>(end - reinterpret_cast<const char*>(r)));
    }
    if (const instance_STRUCT* r = recordAt(kListsAhead); r && !r->labels.empty())
        prefetchBytes(r->labels.data(), r->labels.size() * sizeof(r->labels[0]));
    if (const instance_STRUCT* r = recordAt(kLabelsAhead)) {
        for (const auto& label : r->labels)
            prefetchBytes(label.get(), sizeof(xLabels_class__));
    }
    if (const instance_STRUCT* r = recordAt(kTextsAhead)) {
        // Their counts of owners grow with the copy.
        for (const auto& label : r->labels) {
            __builtin_prefetch(label->c_label_cfMut.get(), 1);
            __builtin_prefetch(label->c_LABELS_mut_array.get(), 1);
        }
        if (r->free_text)
            __builtin_prefetch(r->free_text.get(), 1);
    }
}

// Appends the source's free text to the target's, " " and a carriage return between them, as a new
// text; a target without a free text shares the source's.
void appendFreeText(const instance_STRUCT& source, instance_STRUCT& target);
// The same for the sources one after another, as many appends leave it.
void appendFreeTexts(std::span<const instance_STRUCT* const> sources, instance_STRUCT& target);
// The target takes the source's drawing; a source without one leaves the target's as it was.
void copyDrawing(const instance_STRUCT& source, instance_STRUCT& target);
// What a copy of an instance takes from its source: the visible labels, the drawing, the free text
// and the fields of the movie part it was recorded in.
void copyInstanceContent(const instance_STRUCT& source, instance_STRUCT& target);
// For each visible instance of the source row (only the selected ones with selected_only) adds an
// instance of its unlimited times plus the offset (a negative result becomes 0) to the destination
// row, not undoable, and copies the content into it. An instance the destination refuses is
// skipped. The rows may be one. The destination posts no notice meanwhile. Rows must exist. The
// span of the visible copies made.
Visible_Span copyRowInstances(const Time_Line__& source, SInt32 source_row, Time_Line__& destination,
                        SInt32 destination_row, double offset, SInt32 selected_only);
// TIMELINE__Copy_Timeline_to_Timeline__ALL_contents, giving the span of the visible copies made.
Visible_Span copyTimelineContents(const Time_Line__& source, Time_Line__& target, double offset, bool selected_only);

}  // namespace timeline

// Copies every named row of the source into the target (only rows with a selected instance, and
// only those instances, when selected_only is set): the target row of the same name, or a new last
// row of that name; every visible instance shifted by offset (negative results become 0) with its
// labels, drawing, free text and movie-part fields; the target row then takes the source row's colour. 0.
SInt32 TIMELINE__Copy_Timeline_to_Timeline__ALL_contents(const Time_Line__& source, Time_Line__& target, double offset,
                                                         bool selected_only);
