// Asking memory ahead for the records of a row that a long walk reads one after another.
#pragma once

#include "instance.h"
#include "labels.h"
#include "rows.h"

#include <cstddef>

namespace timeline {

// A long walk over a row waits mostly on memory: the records, their label lists, labels and texts
// lie apart. Each is asked for some instances ahead of its use, every level once the level above
// has come.
inline constexpr SInt32 kRecordsAhead = 16;
inline constexpr SInt32 kListsAhead = 8;
inline constexpr SInt32 kLabelsAhead = 4;
inline constexpr SInt32 kTextsAhead = 2;

// The bytes of a record from its start to the end of what a copy or a save reads from it.
inline std::size_t leadingBytes(const instance_STRUCT& record)
{
    return static_cast<std::size_t>(reinterpret_cast<const char*>(&record.movie_part_file + 1) -
                                    reinterpret_cast<const char*>(&record));
}

// Both are inlined into the walk: as functions of their own the compiler finds them free of effects
// and drops their calls.
[[gnu::always_inline]] inline void prefetchBytes(const void* start, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(start);
    for (std::size_t at = 0; at < size; at += 64)
        __builtin_prefetch(bytes + at);
}

// For the walk at slot i of count: the levels of the records ahead. The texts are asked for to be
// written, as a copy counts their owners.
[[gnu::always_inline]] inline void prefetchAhead(const row_struct& row, SInt32 i, SInt32 count)
{
    const auto at = [&](SInt32 ahead) { return i + ahead <= count ? row.instance(i + ahead) : nullptr; };
    if (const instance_STRUCT* r = at(kRecordsAhead))
        prefetchBytes(r, leadingBytes(*r));
    if (const instance_STRUCT* r = at(kListsAhead); r && !r->labels.empty())
        prefetchBytes(r->labels.data(), r->labels.size() * sizeof(r->labels[0]));
    if (const instance_STRUCT* r = at(kLabelsAhead)) {
        for (const auto& label : r->labels)
            prefetchBytes(label.get(), sizeof(xLabels_class__));
    }
    if (const instance_STRUCT* r = at(kTextsAhead)) {
        for (const auto& label : r->labels) {
            __builtin_prefetch(label->c_label_cfMut.get(), 1);
            __builtin_prefetch(label->c_LABELS_mut_array.get(), 1);
        }
        if (r->free_text)
            __builtin_prefetch(r->free_text.get(), 1);
    }
}

}  // namespace timeline
