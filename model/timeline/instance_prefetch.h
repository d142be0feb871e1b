// Asking memory ahead for the records of a row that a long walk reads one after another.
#pragma once

#include "instance.h"
#include "labels.h"
#include "platform/cf/array.h"
#include "platform/cf/string.h"
#include "rows.h"

#include <cstddef>

namespace timeline {

// Asks for the cache lines of size bytes from start. Inlined into its caller, as are the walks
// below: as functions of their own the compiler finds them free of effects and drops their calls.
[[gnu::always_inline]] inline void prefetchBytes(const void* start, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(start);
    for (std::size_t at = 0; at < size; at += 64)
        __builtin_prefetch(bytes + at);
}

// The label paths' strings of the records 5, 3 and 1 ahead: each path's list of strings, the
// strings, then their characters.
template <typename RecordAt>
[[gnu::always_inline]] inline void prefetchPathsAhead(RecordAt recordAt)
{
    if (const instance_STRUCT* r = recordAt(5)) {
        for (const auto& label : r->labels) {
            if (const NSArray* path = label->c_LABELS_mut_array.get(); path && !path->values().empty())
                prefetchBytes(path->values().data(), path->values().size() * sizeof(void*));
        }
    }
    if (const instance_STRUCT* r = recordAt(3)) {
        for (const auto& label : r->labels) {
            if (const NSArray* path = label->c_LABELS_mut_array.get()) {
                for (const void* text : path->values())
                    __builtin_prefetch(text, 1);
            }
        }
    }
    if (const instance_STRUCT* r = recordAt(1)) {
        for (const auto& label : r->labels) {
            if (const NSArray* path = label->c_LABELS_mut_array.get()) {
                for (const void* text : path->values()) {
                    if (CFGetTypeID(text) == CFStringGetTypeID())
                        __builtin_prefetch(static_cast<const NSString*>(text)->characters().data());
                }
            }
        }
    }
}

// A pass over many records waits mostly on memory: the records, their label lists, labels and texts
// lie apart. Each is asked for some records ahead of its use, every level once the level above has
// come. recordAt(ahead) is the record the pass reads that many records after the present one, null
// past the last. The texts are asked for to be written: a copy counts their owners. With paths, the
// pass also reads each label path's strings and their characters (a merge compares the paths, a
// close releases them): those levels come last, so every level is asked for further ahead.
template <bool kWithPaths = false, typename RecordAt>
[[gnu::always_inline]] inline void prefetchContentAhead(RecordAt recordAt)
{
    constexpr int kPathLevels = kWithPaths ? 3 : 0;
    constexpr int kTextsAhead = 2 + 2 * kPathLevels;
    constexpr int kLabelsAhead = kTextsAhead + 2;
    constexpr int kListsAhead = kLabelsAhead + 4;
    constexpr int kRecordsAhead = kListsAhead + 8;
    if (const instance_STRUCT* r = recordAt(kRecordsAhead)) {
        // From the record's start to the end of what a copy or a save reads from it.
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
        for (const auto& label : r->labels) {
            __builtin_prefetch(label->c_label_cfMut.get(), 1);
            __builtin_prefetch(label->c_LABELS_mut_array.get(), 1);
        }
        if (r->free_text)
            __builtin_prefetch(r->free_text.get(), 1);
    }
    if constexpr (kWithPaths)
        prefetchPathsAhead(recordAt);
}

// The same for a pass that frees the records and their labels, and reads nothing they point to:
// each whole record, its label list and its labels.
template <typename RecordAt>
[[gnu::always_inline]] inline void prefetchRecordsAndLabelsAhead(RecordAt recordAt)
{
    if (const instance_STRUCT* r = recordAt(12))
        prefetchBytes(r, sizeof(instance_STRUCT));
    if (const instance_STRUCT* r = recordAt(6); r && !r->labels.empty())
        prefetchBytes(r->labels.data(), r->labels.size() * sizeof(r->labels[0]));
    if (const instance_STRUCT* r = recordAt(2)) {
        for (const auto& label : r->labels)
            prefetchBytes(label.get(), sizeof(xLabels_class__));
    }
}

// The same for a walk over a row's slots 1 to count, now at slot i.
[[gnu::always_inline]] inline void prefetchAhead(const row_struct& row, SInt32 i, SInt32 count)
{
    prefetchContentAhead([&](SInt32 ahead) { return i + ahead <= count ? row.instance(i + ahead) : nullptr; });
}

}  // namespace timeline
