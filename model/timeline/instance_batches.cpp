// Many instances added to a row in one step, as an import writes them: one pass making the records
// and their labels, one placing them in the row, one announcement.
#include "core/error_log.h"
#include "labels.h"
#include "time_line.h"
#include "model/services.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

SInt32 Time_Line__::Add_Instances(SInt32 row, std::span<Bulk_Instance> instances, bool keep_sorted,
                                  const timeline::LabelBatch& labels)
{
    for (Bulk_Instance& entry : instances)
        entry.added = false;
    if (row < 1 || row > Number_Code_Rows()) {
        Bug(PSTR("Add Instance - row # error"), row);
        return 0;
    }
    if (instances.empty())
        return 0;
    changed_since_save_ = 1;
    instances_changed_ = 1;
    resetLastCodingCaptureOLabelModeIfNewEvent();

    std::vector<std::unique_ptr<instance_STRUCT>> records;
    std::vector<Bulk_Instance*> made;
    const instance_STRUCT* labelled = nullptr;   // the first record given a label
    try {
        records.reserve(instances.size());
        made.reserve(instances.size());
        for (Bulk_Instance& entry : instances) {
            if (!std::isfinite(entry.start) || !std::isfinite(entry.end)) {
                Bug(PSTR("Add Instance - time is not a number"));
                continue;
            }
            const double start = std::min(entry.start, entry.end);
            const double end = std::max(entry.start, entry.end);
            if (!longEnoughForInstance(start, end))
                continue;
            std::unique_ptr<instance_STRUCT> record = newInstanceRecord(start, end, 0);
            if (!record)
                break;
            labels.append(*record, entry.labels);
            if (!entry.labels.empty() && !labelled)
                labelled = record.get();
            records.push_back(std::move(record));
            made.push_back(&entry);
        }
    } catch (const std::bad_alloc&) {
        // What was made before memory ran out is added.
        Bug(PSTR("Cannot allocate instance."));
    }
    if (records.empty())
        return 0;

    try {
        row_struct& target = *rows_[row - 1];
        if (keep_sorted) {
            const auto byStart = [](const auto& record) { return record->start_time; };
            if (!std::ranges::is_sorted(target.instances_, {}, byStart))
                Sort_Row_Instances_by_start_time(row);
            if (!std::ranges::is_sorted(records, {}, byStart))
                timeline::sortRecordsByStart(records);
        }
        target.appendAll(std::move(records), keep_sorted);
    } catch (const std::bad_alloc&) {
        Bug(PSTR("Cannot allocate instance."));
        return 0;
    }

    for (Bulk_Instance* entry : made)
        entry->added = true;
    Note_Change(kTimelineChangeInstances, row);
    if (labelled)
        modelServices().timelineWindow.update_linked_label_windows(*this, row, labelled->slot_);
    return static_cast<SInt32>(made.size());
}
