// Instance unique ids and the timeline's index of them: every id is set through the timeline, so
// the index always names exactly the records that hold each id, and a search by id costs the
// records that hold it, not the whole timeline.
#include "core/text/bytestrings.h"
#include "core/error_log.h"
#include "core/time.h"
#include "time_line.h"

#include <algorithm>
#include <ranges>
#include <tuple>

void Time_Line__::indexStoredInstanceIDs(const std::vector<instance_STRUCT*>& records)
{
    instances_by_id_.reserve(instances_by_id_.size() + records.size());
    for (instance_STRUCT* record : records)
        indexInstanceID(*record);
}

void Time_Line__::indexInstanceID(instance_STRUCT& record)
{
    if (record.unique_ID()[0] > 0)
        instances_by_id_.insert(record);
}

void Time_Line__::unindexInstanceID(const instance_STRUCT& record)
{
    instances_by_id_.erase(record);
}

void Time_Line__::Dispose_Memory_For_Instance(std::unique_ptr<instance_STRUCT> record)
{
    if (!record) {
        Bug(PSTR("No instance struct. - Dispose_Memory_For_Instance - CIC 3"));
        return;
    }
    unindexInstanceID(*record);
}

SInt32 Time_Line__::rowNumberOf(const row_struct* row) const
{
    const auto found = std::ranges::find_if(rows_, [row](const auto& r) { return r.get() == row; });
    return found == rows_.end() ? 0 : static_cast<SInt32>(found - rows_.begin()) + 1;
}

void Time_Line__::Get_Instance_Position(const instance_STRUCT* record, SInt32& row, SInt32& instance) const
{
    row = record ? rowNumberOf(record->row_) : 0;
    instance = row ? record->slot_ : 0;
}

SInt32 Time_Line__::Set_Instance_Unique_ID_if_0(SInt32 row, SInt32 instance)
{
    instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    if (record && record->unique_ID()[0] == 0) {
        Str255 id;
        Unique_ID_Time(id);
        record->storeUniqueID(id);
        indexInstanceID(*record);
    }
    return 0;
}

SInt32 Time_Line__::Set_Instance_Unique_ID(SInt32 row, SInt32 instance, ConstStr255Param id)
{
    instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    if (!record) {
        Bug(PSTR("No instance - Set_Instance_Unique_ID"));
        return -1;
    }
    unindexInstanceID(*record);
    record->storeUniqueID(id);
    indexInstanceID(*record);
    return 0;
}

SInt32 Time_Line__::Get_Instance_Unique_ID(SInt32 row, SInt32 instance, StringPtr out) const
{
    const instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    out[0] = 0;
    if (record)
        Copy_(out, record->unique_ID());
    return 0;
}

SInt32 Time_Line__::Find_Instance_with_Unique_ID(ConstStr255Param id, SInt32& row, SInt32& instance) const
{
    row = 0;
    instance = 0;
    if (id[0] == 0)
        return 0;
    instances_by_id_.forEach(timeline::InstanceIdIndex::keyOf(id), [&](const instance_STRUCT& record) {
        if (!record.is_visible())
            return;
        const SInt32 r = rowNumberOf(record.row_);
        if (row == 0 || std::tie(r, record.slot_) < std::tie(row, instance)) {
            row = r;
            instance = record.slot_;
        }
    });
    return 0;
}

SInt32 Time_Line__::Find_Instance_with_Unique_ID_in_row(ConstStr255Param id, SInt32 row, SInt32& instance) const
{
    instance = 0;
    const row_struct* record_row = Get_Handle_to_row_struct(row);
    if (!record_row || id[0] == 0)
        return 0;
    instances_by_id_.forEach(timeline::InstanceIdIndex::keyOf(id), [&](const instance_STRUCT& record) {
        if (record.row_ == record_row && record.is_visible() && (instance == 0 || record.slot_ < instance))
            instance = record.slot_;
    });
    return 0;
}
