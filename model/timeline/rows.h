// The row record: one category of events on a timeline, with its name in two forms, its colour,
// its unique id and its instances in slots numbered from 1. A new instance always takes the last
// slot; only the timeline reorders or frees slots, and every slot holds a record. Rows belong to
// their timeline (Time_Line__, whose row operations are in rows.cpp). Main thread only.
//
// The name is held as a string (name_cf) and as its byte form in the interface language's
// encoding (name_handle, zero-terminated, at most kRowNameMaximumBytes bytes before the 0). Both
// setters keep the two forms in step, so a name reads back the same through either form; a name
// that has no byte form of that length keeps an empty byte form.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "instance.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace timeline {
// Orders the records by start, those of equal starts as they were.
void sortRecordsByStart(std::vector<std::unique_ptr<instance_STRUCT>>& records);
// Whether no record starts before the one ahead of it.
bool sortedByStart(const std::vector<std::unique_ptr<instance_STRUCT>>& records);
}  // namespace timeline

inline constexpr SInt32 kRowNameMaximumBytes = 249;
// The colour number of a row that has its own RGB value.
inline constexpr SInt32 kRowOwnColourNumber = 19;
// The RGB value that stands for "no own value: take the colour of the colour number".
inline constexpr RGBColor kRowNoOwnColour{0, 1, 2};

// Rows whose colour components add up to less than this are dark (their names are drawn light).
extern SInt32 g_MIN_TOTAL_COLOUR_FOR_BLACK_TEXT;   // 60000

struct row_struct {
    Handle name_handle = nullptr;           // owned
    CFRef<CFMutableStringRef> name_cf;
    UInt8 selected = 0;
    SInt32 remembered_position = 0;
    SInt32 temp_flag = 0;
    SInt32 colour_number = 1;
    RGBColor c_RGB_row_Color{57000, 57000, 57000};
    SInt32 depressed = 0;
    SInt32 foreground_instance = 0;
    SInt32 foreground_row = 0;
    Str255 unique_ID{};                     // empty until first asked for
    double sort_order_XML = 0;
    UInt8 is_club = 0;                      // a club row: the club sort puts it first

    row_struct();
    ~row_struct();
    row_struct(const row_struct&) = delete;
    row_struct& operator=(const row_struct&) = delete;

    // The number of slots, deleted instances included.
    SInt32 c_nu_instances() const { return static_cast<SInt32>(instances_.size()); }
    // The record in slot n (from 1), or null outside 1..c_nu_instances().
    instance_STRUCT* instance(SInt32 n) const
    {
        return n >= 1 && n <= c_nu_instances() ? instances_[n - 1].get() : nullptr;
    }

    // The revision of the row's content: a number, unique across all rows of the process, that
    // changes with the slots and with an instance's times, labels or id. What is worked out from
    // a row's content (its sorted-out state, its paint index, a matrix's snapshot of it) is kept
    // with the revision it was made at, and made again when that differs.
    std::uint64_t revision() const { return revision_; }
    // Marks a change of the row's content that no record's change tells (instance_STRUCT::changed
    // tells those): every change of the slots calls it.
    void changed();

    // A record's change of times, labels or id, at the row revision it made.
    struct RecordChange {
        std::uint64_t revision = 0;
        SInt32 slot = 0;   // from 1
    };
    // The changes of records since the row stood at revision `since`, oldest first (a slot may come
    // more than once); nullopt when the row cannot tell: `since` is not one of this row's revisions
    // since its slots last changed, or more records changed since than the row remembers.
    std::optional<std::span<const RecordChange>> recordChangesSince(std::uint64_t since) const;

    // The culling index of the paint: for each slot, the latest end of the slots up to it. Null
    // when the row is not sorted by start, so that the paint must test every slot.
    const std::vector<double>* latest_ends() const;

private:
    friend class Time_Line__;

    // Slot bookkeeping: every change of the slots goes through these, which keep each record's
    // row and slot number true.
    void append(std::unique_ptr<instance_STRUCT> record);
    // Takes the records after the row's own; with by_start, the row's records and the new ones
    // must each lie sorted by start, and the row ends sorted by start, its own records first
    // among equal starts.
    void appendAll(std::vector<std::unique_ptr<instance_STRUCT>> records, bool by_start);
    void setOrder(std::vector<std::unique_ptr<instance_STRUCT>> records);
    std::unique_ptr<instance_STRUCT> takeLast();
    // Moves the last record to the slot (from 1), the records from there on one slot later.
    void moveLastTo(SInt32 slot);

    friend struct instance_STRUCT;
    // Marks a change of the record in the slot (from 1), remembered for recordChangesSince.
    void recordChanged(SInt32 slot);

    std::vector<std::unique_ptr<instance_STRUCT>> instances_;
    std::uint64_t revision_;
    // Every change of records after the row stood at told_from_ is in told_, which holds a few.
    std::uint64_t told_from_;
    std::vector<RecordChange> told_;

    // Caches of the content, each valid at the revision it holds (Time_Line__::Is_Row_Sorted_Out,
    // latest_ends).
    mutable std::uint64_t sorted_out_at_ = 0;
    mutable std::uint64_t sorted_out_but_last_at_ = 0;   // all slots but the last sorted out
    mutable std::uint64_t latest_ends_at_ = 0;
    mutable bool sorted_by_start_ = false;
    mutable std::vector<double> latest_ends_;
};
