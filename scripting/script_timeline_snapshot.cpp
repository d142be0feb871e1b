#include "script_timeline_snapshot.h"

#include "model/timeline/dictionary_values.h"
#include "model/timeline/rows.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_change.h"
#include "scripting/timeline_structure.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/cf/array.h"
#include "platform/cf/string.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace {

std::u16string snapshotText(CFTypeRef value)
{
    return value && CFGetTypeID(value) == CFStringGetTypeID() ? static_cast<CFStringRef>(value)->characters()
                                                               : std::u16string();
}

std::vector<std::u16string> snapshotPath(CFArrayRef path)
{
    std::vector<std::u16string> texts;
    for (CFIndex k = 0; k < CFArrayGetCount(path); ++k)
        texts.push_back(snapshotText(CFArrayGetValueAtIndex(path, k)));
    return texts;
}

KQScriptInstance snapshotInstance(CFDictionaryRef structure)
{
    KQScriptInstance copy;
    copy.unique_id = snapshotText(timeline::stringValue(structure, CFSTR("unique_id")));
    copy.start_time = timeline::realValue(structure, CFSTR("start_time"));
    copy.end_time = timeline::realValue(structure, CFSTR("end_time"));
    if (CFArrayRef labels = timeline::arrayValue(structure, CFSTR("labels")))
        for (CFIndex k = 0; k < CFArrayGetCount(labels); ++k) {
            auto path = static_cast<CFArrayRef>(CFArrayGetValueAtIndex(labels, k));
            if (path && CFGetTypeID(path) == CFArrayGetTypeID())
                copy.labels.push_back(snapshotPath(path));
        }
    return copy;
}

KQScriptRow snapshotRow(CFDictionaryRef structure)
{
    KQScriptRow copy;
    copy.name = snapshotText(timeline::stringValue(structure, CFSTR("name")));
    copy.unique_id = snapshotText(timeline::stringValue(structure, CFSTR("unique_id")));
    if (CFArrayRef instances = timeline::arrayValue(structure, CFSTR("instances")))
        for (CFIndex k = 0; k < CFArrayGetCount(instances); ++k)
            if (CFDictionaryRef instance = timeline::dictionaryAt(instances, k))
                copy.instances.push_back(snapshotInstance(instance));
    return copy;
}

// The snapshot of a row, made as the row is read.
class SnapshotOfRow final : public TimelineRowReader {
public:
    void row(CFStringRef name, CFStringRef uniqueId) override
    {
        copy.name = name->characters();
        copy.unique_id = snapshotText(uniqueId);
    }
    void instance(double start, double end, CFStringRef uniqueId) override
    {
        KQScriptInstance& made = copy.instances.emplace_back();
        made.unique_id = snapshotText(uniqueId);
        made.start_time = start;
        made.end_time = end;
    }
    void labelPath(CFArrayRef path) override { copy.instances.back().labels.push_back(snapshotPath(path)); }

    KQScriptRow copy;
};

// The snapshot's title, number, end and markers, without rows.
KQScriptTimeline snapshotHeading(CFDictionaryRef structure)
{
    KQScriptTimeline copy;
    copy.title = snapshotText(timeline::stringValue(structure, CFSTR("title")));
    copy.unique_id = timeline::integerValue(structure, CFSTR("unique_id"));
    copy.end_time = timeline::realValue(structure, CFSTR("end_time"));
    copy.marker1 = timeline::realValue(structure, CFSTR("marker1"));
    copy.marker2 = timeline::realValue(structure, CFSTR("marker2"));
    return copy;
}

bool sameHeading(const KQScriptTimeline& a, const KQScriptTimeline& b)
{
    return a.title == b.title && a.unique_id == b.unique_id && a.end_time == b.end_time && a.marker1 == b.marker1 &&
           a.marker2 == b.marker2;
}

std::string rowIdBytes(const row_struct& row)
{
    return std::string(reinterpret_cast<const char*>(row.unique_ID), row.unique_ID[0] + 1u);
}

// The snapshots of the open timelines as last made, with what each row was copied from.
class KQScriptTimelineViews {
public:
    KQScriptTimelineViews()
    {
        NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
        centre->addObserver(timelineModifiedNoticeName(), nullptr, [this](const NSNotification& notice) { noteChange(notice); });
        centre->addObserver(timelinesRereadNoticeName(), nullptr, [this](const NSNotification&) { kept_.clear(); });
    }

    std::vector<std::shared_ptr<const KQScriptTimeline>> timelinesOfOpenWindows()
    {
        std::vector<std::shared_ptr<const KQScriptTimeline>> snapshots;
        std::unordered_map<const Time_Line__*, Kept> seen;
        visitTimelineWindows([&](Time_Line__& timeline, CFStringRef name) {
            const std::u16string& text = name->characters();
            if (std::any_of(snapshots.begin(), snapshots.end(), [&](const auto& taken) { return taken->title == text; }))
                return true;
            const auto heading = NSDictionary_WX::from_timeline_heading(&timeline, name);
            if (!heading)
                return true;
            Kept kept;
            if (const auto found = kept_.find(&timeline); found != kept_.end() && found->second.number == timeline.window_unique_number())
                kept = std::move(found->second);
            kept.number = timeline.window_unique_number();
            snapshots.push_back(view(timeline, snapshotHeading(heading.get()), kept));
            seen[&timeline] = std::move(kept);
            return true;
        });
        kept_ = std::move(seen);
        return snapshots;
    }

private:
    struct KeptRow {
        const row_struct* row = nullptr;   // compared, never followed: the row may have gone
        std::uint64_t revision = 0;
        std::string id;                    // the row's id bytes
        bool stale = false;                // a notice named the row since
    };
    struct Kept {
        SInt32 number = 0;   // the timeline's unique number
        std::vector<KeptRow> rows;
        std::shared_ptr<const KQScriptTimeline> snapshot;   // rows[k] copied snapshot->rows[k]
    };

    // The kept snapshot while every row and the heading are as they were; else a new one of the
    // rows kept and those copied again.
    static std::shared_ptr<const KQScriptTimeline> view(Time_Line__& timeline, KQScriptTimeline heading, Kept& kept)
    {
        const SInt32 rowCount = timeline.Number_Code_Rows();
        std::vector<KeptRow> rows(static_cast<std::size_t>(rowCount));
        std::vector<std::optional<KQScriptRow>> fresh(rows.size());   // the rows copied again
        bool changed = !kept.snapshot || rows.size() != kept.rows.size() || !sameHeading(heading, *kept.snapshot);
        for (SInt32 row = 1; row <= rowCount; ++row) {
            const std::size_t place = static_cast<std::size_t>(row - 1);
            const row_struct* live = timeline.Get_Handle_to_row_struct(row);
            if (place < kept.rows.size() && standsAsKept(timeline, row, *live, kept.rows[place], kept.snapshot->rows[place])) {
                rows[place] = kept.rows[place];
                continue;
            }
            changed = true;
            SnapshotOfRow snapshot;
            readTimelineRow(timeline, row, snapshot);
            fresh[place] = std::move(snapshot.copy);
            // Copying gives instances and the row their ids: the revision after it is the one kept.
            rows[place] = KeptRow{live, live->revision(), rowIdBytes(*live), false};
        }
        if (changed) {
            heading.rows.reserve(rows.size());
            for (std::size_t place = 0; place < rows.size(); ++place)
                heading.rows.push_back(fresh[place] ? std::move(*fresh[place]) : kept.snapshot->rows[place]);
            kept.snapshot = makeScriptTimeline(std::move(heading));
        }
        kept.rows = std::move(rows);
        return kept.snapshot;
    }

    static bool standsAsKept(const Time_Line__& timeline, SInt32 row, const row_struct& live, const KeptRow& kept,
                             const KQScriptRow& copy)
    {
        if (kept.stale || kept.row != &live || kept.revision != live.revision() || kept.id != rowIdBytes(live))
            return false;
        CFStringRef name = timeline.Get_Row_Name_cfStr_Ptr(row);
        return (name ? name->characters() : std::u16string()) == copy.name;
    }

    void noteChange(const NSNotification& notice)
    {
        TimelineChange change;
        constexpr UInt32 kShown = kTimelineChangeInstances | kTimelineChangeRows | kTimelineChangeRowName |
                                  kTimelineChangeLabelNames;
        if (!timelineChangeOf(notice, change) || !(change.kinds & kShown))
            return;
        for (auto& [timeline, kept] : kept_) {
            if (kept.number != change.timeline)
                continue;
            const bool every = change.anyRow() || (change.kinds & kTimelineChangeRows);
            for (std::size_t place = 0; place < kept.rows.size(); ++place)
                kept.rows[place].stale = kept.rows[place].stale || every ||
                    std::binary_search(change.rows.begin(), change.rows.end(), static_cast<SInt32>(place + 1));
        }
    }

    std::unordered_map<const Time_Line__*, Kept> kept_;
};

}  // namespace

std::shared_ptr<const KQScriptTimeline> scriptTimelineOfStructure(CFDictionaryRef structure)
{
    KQScriptTimeline copy = snapshotHeading(structure);
    if (CFArrayRef rows = timeline::arrayValue(structure, CFSTR("rows")))
        for (CFIndex k = 0; k < CFArrayGetCount(rows); ++k)
            if (CFDictionaryRef row = timeline::dictionaryAt(rows, k))
                copy.rows.push_back(snapshotRow(row));
    return makeScriptTimeline(std::move(copy));
}

namespace {

KQScriptTimelineViews& timelineViews()
{
    // Never destroyed: its observers stay as long as the notification centre.
    static auto* views = new KQScriptTimelineViews;
    return *views;
}

}  // namespace

std::vector<std::shared_ptr<const KQScriptTimeline>> scriptTimelinesOfOpenWindows()
{
    return timelineViews().timelinesOfOpenWindows();
}

void startScriptTimelineViews() { timelineViews(); }
