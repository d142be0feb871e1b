// Instance times: setting them in order with their undo times, deletion by the deleted-instance
// rule, validity and limiting to the movie, the marks of XML imports and manual edits, and the
// purge of deleted instances.
#include "core/error_log.h"
#include "time_line.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr SInt32 kPurgeAllDeleted = 0;
constexpr SInt32 kPurgeDeletedFromXML = 100;

void markEditedManually(instance_STRUCT& record, SInt32 value)
{
    record.xml_source_path = {};
    record.manually_edited = value;
}

bool purgeable(const instance_STRUCT& record, SInt32 mode)
{
    if (!record.is_deleted())
        return false;
    return mode == kPurgeAllDeleted || (mode == kPurgeDeletedFromXML && record.xml_source_path);
}

}  // namespace

void Time_Line__::Set_Instance_Times(SInt32 row, SInt32 instance, double a, double b, SInt32 keep_undo)
{
    if (row < 1 || row > Number_Code_Rows()) {
        Bug(PSTR("No row - Set_Instance_Times. - CIC"), row);
        return;
    }
    instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    if (!record) {
        Bug(PSTR("No instance - Set_Instance_Times. - CIC"), instance);
        return;
    }
    if (!std::isfinite(a) || !std::isfinite(b)) {
        Bug(PSTR("Set_Instance_Times - time is not a number"));
        return;
    }
    if (keep_undo == 0) {
        record->undo_start_time = record->start_time;
        record->undo_end_time = record->end_time;
    }
    record->start_time = std::min(a, b);
    record->end_time = std::max(a, b);
    record->changed();
}

void Time_Line__::Set_Instance_Times_swap_Correct(SInt32 row, SInt32 instance, double a, double b, SInt32 keep_undo)
{
    Set_Instance_Times(row, instance, a, b, keep_undo);
}

SInt32 Time_Line__::Delete_Instance(SInt32 row, SInt32 instance, SInt32 keep_undo)
{
    Set_Instance_Times(row, instance, kInstanceDeletedTime, kInstanceDeletedEndTime, keep_undo);
    return 0;
}

SInt32 Time_Line__::Get_Instance_Info(SInt32 limit, SInt32 row, SInt32 instance, double& start, double& end,
                                      SInt32& selected, SInt32& visible) const
{
    start = end = 0;
    selected = visible = 0;
    const instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    if (!record)
        return -1;
    start = record->start_time;
    end = record->end_time;
    selected = record->selected;
    visible = record->is_visible() ? 1 : 0;
    if (limit)
        Limit_to_valid_Instance_time(start, end);
    return 0;
}

SInt32 Time_Line__::Get_Instance_Info(SInt32 limit, SInt32 row, SInt32 instance, double& start, double& end,
                                      SInt32& selected) const
{
    SInt32 visible = 0;
    return Get_Instance_Info(limit, row, instance, start, end, selected, visible);
}

SInt32 Time_Line__::Is_Instance_a_valid_time(SInt32 row, SInt32 instance) const
{
    double start = 0;
    double end = 0;
    SInt32 selected = 0;
    SInt32 visible = 0;
    if (Get_Instance_Info(1, row, instance, start, end, selected, visible) != 0)
        return 0;
    // A deleted instance is never valid, also where no movie limits its times.
    return visible && end > 0 && end > start ? 1 : 0;
}

void Time_Line__::Limit_to_valid_Instance_time(double& start, double& end) const
{
    start = std::max(start, 0.0);
    end = std::max(end, 0.0);
    if (movie_duration_ > 0) {
        start = std::min(start, movie_duration_);
        end = std::min(end, movie_duration_);
    }
}

SInt32 Time_Line__::doesInstanceOverlapTimes(SInt32 row, SInt32 instance, double t1, double t2) const
{
    const instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    if (!record)
        return 0;
    return record->start_time <= std::max(t1, t2) && record->end_time >= std::min(t1, t2) ? 1 : 0;
}

void Time_Line__::SetXMLSourcePath(SInt32 row, SInt32 instance, CFStringRef path)
{
    instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    if (!record)
        return;
    record->xml_source_path =
        CFRef<CFStringRef>::adopt(path ? CFStringCreateMutableCopy(kCFAllocatorDefault, 0, path) : nullptr);
}

SInt32 Time_Line__::DeleteAllInstancesWithXMLSource(CFStringRef path)
{
    if (!path)
        return 0;
    SInt32 deleted = 0;
    for (const auto& row : rows_) {
        for (SInt32 n = 1; n <= row->c_nu_instances(); ++n) {
            instance_STRUCT& record = *row->instance(n);
            if (record.xml_source_path && CFEqual(record.xml_source_path.get(), path)) {
                record.start_time = kInstanceReimportedStartTime;
                record.end_time = kInstanceReimportedEndTime;
                record.changed();
                ++deleted;
            }
        }
    }
    return deleted;
}

void Time_Line__::setInstanceEditedManually(SInt32 row, SInt32 instance, SInt32 value)
{
    if (instance_STRUCT* record = Get_instance_struct_Handle(row, instance))
        markEditedManually(*record, value);
}

SInt32 Time_Line__::wasInstanceManuallyEdited(SInt32 row, SInt32 instance) const
{
    const instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    return record ? record->manually_edited & 0xFF : 0;
}

SInt32 Time_Line__::markAllInstancesOverlappingThisInstanceAsBeingManuallyEdited(SInt32 row, SInt32 instance)
{
    instance_STRUCT* edited = Get_instance_struct_Handle(row, instance);
    if (!edited)
        return 0;
    const double start = edited->start_time;
    const double end = edited->end_time;
    const row_struct& record_row = *rows_[row - 1];
    for (SInt32 n = 1; n <= record_row.c_nu_instances(); ++n) {
        instance_STRUCT& record = *record_row.instance(n);
        if (&record == edited || (record.start_time <= end && record.end_time >= start))
            markEditedManually(record, kInstanceEditedInTimeline);
    }
    return 0;
}

SInt32 Time_Line__::DeleteFromMemoryOutOfRangeInstancesFromTheEndOfEachRow(SInt32 mode)
{
    SInt32 freed = 0;
    for (const auto& row : rows_) {
        while (row->c_nu_instances() > 0 && purgeable(*row->instance(row->c_nu_instances()), mode)) {
            Dispose_Memory_For_Instance(row->takeLast());
            ++freed;
        }
    }
    return freed;
}
