#include "analysis/search/timeline_records.h"

#include "core/main_thread.h"
#include "platform/appkit/views/window.h"
#include "model/timeline/instance.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_change.h"
#include "ui/windows/window_timeline.h"

#include <algorithm>
#include <optional>
#include <span>
#include <unordered_map>

namespace {

// Changes that alter what a row's records hold: times, labels, notes, the code (the row's name).
constexpr UInt32 kRecordedKinds = kTimelineChangeInstances | kTimelineChangeRowName | kTimelineChangeLabelNames;

bool sameText(CFStringRef a, CFStringRef b)
{
    return a == b || (a && b && CFEqual(a, b));
}

// Whether the records carry the row's present name as their code (true without records).
bool namedAsRow(const InstanceRecords_XB& records, Time_Line__& timeline, SInt32 row)
{
    const std::vector<InstanceRecord_XB>& kept = records.records();
    return kept.empty() || sameText(records.text(kept.front().code), timeline.Get_Row_Name_cfStr_Ptr(row));
}

// Whether an instance with the record's times is visible (instance_STRUCT::is_visible).
bool visibleTimes(const InstanceRecord_XB& record)
{
    return record.start < kInstanceDeletedTime && record.end < kInstanceDeletedTime;
}

}  // namespace

TimelineRecords_XB& TimelineRecords_XB::shared()
{
    static TimelineRecords_XB records;
    return records;
}

TimelineRecords_XB::TimelineRecords_XB()
{
    // The kept records belong to the main thread; a notice posted elsewhere is left to the checks
    // of each row, which find any change of its content.
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    tokens_.push_back(centre->addObserver(timelineModifiedNoticeName(), nullptr, [this](const NSNotification& notice) {
        if (core::isMainThread())
            followChange(notice);
    }));
    tokens_.push_back(centre->addObserver(timelinesRereadNoticeName(), nullptr, [this](const NSNotification&) {
        if (core::isMainThread())
            kept_.clear();
    }));
    tokens_.push_back(centre->addObserver(timelineListNoticeName(), nullptr, [this](const NSNotification&) {
        if (core::isMainThread())
            dropClosedTimelines();
    }));
}

TimelineRecords_XB::~TimelineRecords_XB()
{
    for (NSNotificationCenter::Token token : tokens_)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
}

std::shared_ptr<const InstanceRecords_XB> TimelineRecords_XB::recordsOfRow(Time_Line__& timeline, UInt32 row,
                                                                           bool checkNotes)
{
    const SInt32 rows = timeline.Number_Code_Rows();
    if (row >= static_cast<UInt32>(std::max<SInt32>(rows, 0)))
        return nullptr;
    Kept& kept = kept_[timeline.window_unique_number()];
    NSWindow* window = NSWindow::isLive(timeline.ns_window()) ? timeline.ns_window() : nullptr;
    if (kept.window != window)
        kept = Kept{window, {}};
    kept.rows.resize(static_cast<size_t>(rows));
    Row& keptRow = kept.rows[row];
    if (keptRow.named || !standsFor(keptRow, timeline, static_cast<SInt32>(row + 1), checkNotes))
        keptRow = made(timeline, row, keptRow, checkNotes);
    return keptRow.records;
}

bool TimelineRecords_XB::standsFor(const Row& kept, Time_Line__& timeline, SInt32 row, bool checkNotes)
{
    const row_struct* model = timeline.Get_Handle_to_row_struct(row);
    if (!kept.records || !model || model->revision() != kept.revision)
        return false;
    const std::vector<InstanceRecord_XB>& records = kept.records->records();
    if (!namedAsRow(*kept.records, timeline, row))
        return false;
    if (!checkNotes)
        return true;
    // Notes are replaced, never changed in place: the kept one is the instance's own while it stands.
    for (size_t k = 0; k < records.size(); ++k) {
        const instance_STRUCT* instance = model->instance(static_cast<SInt32>(records[k].instance + 1));
        if (!instance || instance->free_text.get() != kept.notes[k].get())
            return false;
    }
    return true;
}

TimelineRecords_XB::Row TimelineRecords_XB::made(Time_Line__& timeline, UInt32 row, Row& earlier, bool checkNotes)
{
    const row_struct* model = timeline.Get_Handle_to_row_struct(static_cast<SInt32>(row + 1));
    if (const std::optional<std::vector<size_t>> changed = changedRecords(earlier, timeline, row, checkNotes)) {
        // Changed where no search reads them, or else in a copy.
        std::shared_ptr<InstanceRecords_XB> records =
            earlier.records.use_count() == 1 ? std::move(earlier.records) : std::make_shared<InstanceRecords_XB>(*earlier.records);
        Row made{records, model->revision(), std::move(earlier.notes), std::move(earlier.instances)};
        for (const size_t k : *changed) {
            const instance_STRUCT& instance = *made.instances[k];
            records->remake(k, instance);
            made.notes[k] = instance.free_text ? CFRef<CFStringRef>::retain(instance.free_text.get()) : CFRef<CFStringRef>();
        }
        return made;
    }
    std::shared_ptr<InstanceRecords_XB> records;
    if (earlier.records && model) {
        // The earlier record of an instance is found where it was, or after the record found last
        // (instances added or removed before it), or else by a look-up made when first needed.
        const std::vector<InstanceRecord_XB>& kept = earlier.records->records();
        std::unordered_map<const instance_STRUCT*, size_t> positions;
        size_t next = 0;
        const auto positionOf = [&](const instance_STRUCT& instance, UInt32 index) -> std::optional<size_t> {
            for (const size_t k : {static_cast<size_t>(index), next})
                if (k < kept.size() && earlier.instances[k] == &instance)
                    return k;
            if (positions.empty())
                for (size_t k = 0; k < kept.size(); ++k)
                    positions.emplace(earlier.instances[k], k);
            const auto found = positions.find(&instance);
            return found == positions.end() ? std::nullopt : std::optional<size_t>(found->second);
        };
        const InstanceRecords_XB::Earlier reuse{
            *earlier.records, [&](const instance_STRUCT& instance, UInt32 index) -> const InstanceRecord_XB* {
                const std::optional<size_t> k = positionOf(instance, index);
                if (!k)
                    return nullptr;
                next = *k + 1;
                const bool standing = instance.revision() <= earlier.revision && instance.free_text.get() == earlier.notes[*k].get();
                return standing ? &kept[*k] : nullptr;
            }};
        records = std::make_shared<InstanceRecords_XB>(InstanceRecords_XB::withTextsOf(*earlier.records));
        records->appendRow(timeline, row, 0, &reuse);
    } else {
        records = std::make_shared<InstanceRecords_XB>();
        records->appendRow(timeline, row, 0);
    }
    Row made{records, model ? model->revision() : 0, {}, {}};
    made.notes.reserve(records->records().size());
    made.instances.reserve(records->records().size());
    for (const InstanceRecord_XB& record : records->records()) {
        const instance_STRUCT* instance = model ? model->instance(static_cast<SInt32>(record.instance + 1)) : nullptr;
        made.notes.push_back(instance && instance->free_text ? CFRef<CFStringRef>::retain(instance->free_text.get())
                                                             : CFRef<CFStringRef>());
        made.instances.push_back(instance);
    }
    return made;
}

std::optional<std::vector<size_t>> TimelineRecords_XB::changedRecords(const Row& earlier, Time_Line__& timeline, UInt32 row,
                                                                      bool checkNotes)
{
    const auto modelRow = static_cast<SInt32>(row + 1);
    const row_struct* model = timeline.Get_Handle_to_row_struct(modelRow);
    if (!earlier.records || !model)
        return std::nullopt;
    // Past a half of unused label entries the records are made anew, which packs them.
    const InstanceRecords_XB& records = *earlier.records;
    if (records.unusedLabels() * 2 > records.names().size())
        return std::nullopt;
    const std::vector<InstanceRecord_XB>& kept = records.records();
    if (!namedAsRow(records, timeline, modelRow))
        return std::nullopt;
    // The records are those of the first slots, as many as the row has visible instances.
    const size_t count = earlier.instances.size();
    const auto slots = static_cast<size_t>(model->c_nu_instances());
    if (kept.size() != count || slots < count)
        return std::nullopt;
    if (std::optional<std::vector<size_t>> told = toldChangedRecords(earlier, *model, checkNotes))
        return told;
    // The instances lie apart in memory: each is fetched a few slots ahead.
    constexpr size_t kAhead = 8;
    std::vector<size_t> changed;
    size_t visible = 0;
    for (size_t k = 0; k < slots; ++k) {
        if (k + kAhead < slots) {
            const instance_STRUCT* ahead = model->instance(static_cast<SInt32>(k + kAhead + 1));
            __builtin_prefetch(ahead);
            __builtin_prefetch(&ahead->free_text);
        }
        const instance_STRUCT* instance = model->instance(static_cast<SInt32>(k + 1));
        visible += instance->is_visible() ? 1 : 0;
        if (k >= count)
            continue;
        if (instance != earlier.instances[k])
            return std::nullopt;
        if (instance->revision() > earlier.revision || instance->free_text.get() != earlier.notes[k].get())
            changed.push_back(k);
    }
    if (visible != count)
        return std::nullopt;
    return changed;
}

std::optional<std::vector<size_t>> TimelineRecords_XB::toldChangedRecords(const Row& earlier, const row_struct& model,
                                                                          bool checkNotes)
{
    const std::optional<std::span<const row_struct::RecordChange>> told = model.recordChangesSince(earlier.revision);
    if (!told)
        return std::nullopt;
    // The records are those of the first slots, as many as the row has visible instances: while
    // no changed instance came or went from sight, that count and those slots stand.
    const std::vector<InstanceRecord_XB>& kept = earlier.records->records();
    std::vector<size_t> changed;
    for (const row_struct::RecordChange& change : *told) {
        const auto k = static_cast<size_t>(change.slot - 1);
        if (k >= kept.size() || model.instance(change.slot)->is_visible() != visibleTimes(kept[k]))
            return std::nullopt;
        changed.push_back(k);
    }
    if (checkNotes)
        for (size_t k = 0; k < kept.size(); ++k)
            if (model.instance(static_cast<SInt32>(k + 1))->free_text.get() != earlier.notes[k].get())
                changed.push_back(k);
    std::ranges::sort(changed);
    changed.erase(std::ranges::unique(changed).begin(), changed.end());
    return changed;
}

void TimelineRecords_XB::followChange(const NSNotification& notice)
{
    TimelineChange change;
    if (!timelineChangeOf(notice, change))
        return;
    const auto found = kept_.find(change.timeline);
    if (found == kept_.end() || !(change.kinds & (kRecordedKinds | kTimelineChangeRows)))
        return;
    std::vector<Row>& rows = found->second.rows;
    if (change.anyRow() || change.kinds & kTimelineChangeRows) {
        rows.clear();
        return;
    }
    // After labels were renamed the row's records are all made anew, as after a change of its rows.
    const bool renamed = change.kinds & kTimelineChangeLabelNames;
    for (SInt32 row : change.rows)
        if (row >= 1 && static_cast<size_t>(row) <= rows.size()) {
            Row& named = rows[static_cast<size_t>(row - 1)];
            if (renamed)
                named = {};
            named.named = true;
        }
}

void TimelineRecords_XB::dropClosedTimelines()
{
    std::erase_if(kept_, [](const auto& entry) {
        const Kept& kept = entry.second;
        const Time_Line__* timeline = NSWindow::isLive(kept.window) ? timelineOfWindow(kept.window) : nullptr;
        return !timeline || timeline->window_unique_number() != entry.first;
    });
}
