#include "importers/shared/imported_items.h"

#include "core/cocoa_extensions.h"
#include "core/input_state.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "model/timeline/instance.h"
#include "model/timeline/label_lists.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/dialogs/progress_simple.h"
#include "ui/windows/window_order.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

RGBColor g_NHL_IMPORT__Import_Row_Color = {0, 0, 0};

namespace {

constexpr double kDuplicateTolerance = 0.00001;
constexpr SInt32 kProgressStep = 100;

struct ColourEntry {
    SInt32 code;
    UInt16 red, green, blue;
};

constexpr ColourEntry kRowColours[] = {
    {1, 50000, 50000, 50000},    {2, 50000, 50000, 65000},    {3, 65000, 65000, 65000},
    {101, 58596, 13878, 15420},  {102, 1028, 33410, 18761},   {103, 15420, 24158, 33924},
    {104, 52428, 4626, 15420},   {204, 52428, 4626, 15420},   {105, 1028, 10794, 23644},
    {106, 1028, 27242, 46260},   {112, 1028, 27242, 46260},   {208, 1028, 27242, 46260},
    {107, 64764, 46774, 13364},  {108, 60652, 5654, 19532},   {109, 62708, 37522, 17476},
    {110, 54484, 4626, 17476},   {111, 1028, 9766, 23644},    {113, 58339, 42148, 8995},
    {114, 9252, 13878, 23644},   {115, 40092, 514, 11308},    {116, 1028, 13878, 5140},
    {117, 1028, 21074, 33924},   {118, 1028, 10794, 24929},   {119, 1028, 37522, 46003},
    {120, 1028, 30326, 48316},   {121, 1028, 31354, 50372},   {122, 22616, 5911, 12336},
    {123, 15420, 9766, 33410},   {124, 58596, 14392, 15420},  {125, 15420, 14906, 38036},
    {228, 15420, 14906, 38036},  {126, 50372, 52942, 54484},  {221, 50372, 52942, 54484},
    {224, 50372, 52942, 54484},  {225, 50372, 52942, 54484},  {127, 1028, 26214, 15420},
    {128, 50372, 4626, 15677},   {129, 27756, 44718, 56540},  {130, 1028, 20046, 33924},
    {201, 1024, 9766, 23644},    {202, 65535, 65535, 65535},  {210, 65535, 65535, 65535},
    {219, 65535, 65535, 65535},  {226, 65535, 65535, 65535},  {203, 65278, 26214, 13364},
    {205, 46260, 7710, 23644},   {206, 49344, 52942, 54484},  {207, 1028, 29298, 48316},
    {209, 1285, 10794, 23901},   {211, 64764, 50886, 9252},   {212, 59624, 12593, 25186},
    {213, 21331, 9766, 33667},   {214, 25700, 35466, 48316},  {215, 46764, 41634, 7196},
    {216, 48316, 8738, 13364},   {217, 1028, 32382, 21588},   {218, 52428, 4626, 17476},
    {220, 26708, 28270, 9252},   {222, 48316, 38550, 21588},  {223, 64764, 41377, 7196},
    {227, 1028, 26214, 7196},    {229, 1028, 9766, 49344},    {230, 48316, 39578, 27756},
    {300, 0, 0, 0},              {400, 771, 17990, 26214},    {401, 20303, 65535, 60909},
    {402, 25957, 0, 0},          {403, 47802, 65535, 38550},  {404, 9766, 9766, 9766},
    {410, 9766, 9766, 9766},     {405, 1028, 3341, 50115},    {406, 59881, 12593, 0},
    {407, 57054, 57054, 57054},  {408, 1542, 26214, 7710},    {409, 40349, 257, 0},
    {411, 58082, 42148, 10023},
};

// The times of a timeline's rows that a walk's records are compared with besides each other: the
// live instances a row held when the walk first wrote to it, and those the walk wrote to it in
// earlier batches. A table open by address of (row, second of the start) to the chain of the times
// that start in it.
class KnownTimes {
public:
    // Whether the row holds any known times (its live instances are read the first time).
    bool any(const Time_Line__& timeline, SInt32 row)
    {
        const auto [counted, first] = counts_.try_emplace(row, 0);
        if (first)
            load(timeline, row);
        return counted->second > 0;
    }

    // As Is_There_an_Instance_with_these_start_and_end_Times with the tolerance: both times
    // strictly within it.
    bool holds(SInt32 row, double start, double end) const
    {
        if (keys_.empty())
            return false;
        for (std::int64_t slot = slotOf(start - kDuplicateTolerance); slot <= slotOf(start + kDuplicateTolerance); ++slot) {
            const std::size_t at = find(row, slot);
            for (std::int32_t n = keys_[at].head; n >= 0; n = entries_[static_cast<std::size_t>(n)].next) {
                if (duplicates(entries_[static_cast<std::size_t>(n)], start, end))
                    return true;
            }
        }
        return false;
    }

    void add(SInt32 row, double start, double end)
    {
        if ((used_ + 1) * 2 > keys_.size())
            grow();
        Key& key = keys_[find(row, slotOf(start))];
        if (key.head < 0) {
            key.row = row;
            key.slot = slotOf(start);
            ++used_;
        }
        entries_.push_back({start, end, key.head});
        key.head = static_cast<std::int32_t>(entries_.size() - 1);
        ++counts_[row];
    }

    // Whether a record of these times duplicates an instance of the times of e.
    template <typename Times>
    static bool duplicates(const Times& e, double start, double end)
    {
        return e.start > start - kDuplicateTolerance && e.start < start + kDuplicateTolerance &&
               e.end > end - kDuplicateTolerance && e.end < end + kDuplicateTolerance;
    }

private:
    struct Key {
        std::int64_t slot = 0;
        SInt32 row = 0;
        std::int32_t head = -1;   // -1: a free place
    };
    struct Entry {
        double start;
        double end;
        std::int32_t next;
    };

    static std::int64_t slotOf(double start)
    {
        constexpr double kLimit = 9e15;
        return static_cast<std::int64_t>(std::clamp(std::floor(start), -kLimit, kLimit));
    }

    void load(const Time_Line__& timeline, SInt32 row)
    {
        for (SInt32 slot = 1; slot <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++slot) {
            const instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, slot);
            if (record && record->end_time < kInstanceDeletedTime)
                add(row, record->start_time, record->end_time);
        }
    }

    // The place of the key, or the free place where it would go.
    std::size_t find(SInt32 row, std::int64_t slot) const
    {
        if (keys_.empty())
            return 0;
        const std::size_t mask = keys_.size() - 1;
        const std::uint64_t mixed = (static_cast<std::uint64_t>(slot) * 31u + static_cast<std::uint32_t>(row)) * 0x9E3779B97F4A7C15ull;
        std::size_t at = static_cast<std::size_t>(mixed >> 20) & mask;
        while (keys_[at].head >= 0 && (keys_[at].row != row || keys_[at].slot != slot))
            at = (at + 1) & mask;
        return at;
    }

    void grow()
    {
        std::vector<Key> old = std::move(keys_);
        keys_.assign(std::max<std::size_t>(64, old.size() * 2), Key{});
        for (const Key& key : old)
            if (key.head >= 0)
                keys_[find(key.row, key.slot)] = key;
    }

    std::vector<Key> keys_;
    std::vector<Entry> entries_;
    std::size_t used_ = 0;
    std::unordered_map<SInt32, std::size_t> counts_;   // by row, once read
};

// A record waiting to be written: its times in order, its labels' place in the waiting labels and
// the row colour it sets when it is added.
struct PendingRecord {
    double start;
    double end;
    std::uint32_t first_label;
    std::uint32_t labels;
    std::optional<RGBColor> colour;
};

// What one walk knows of a timeline it reached: its rows by the names asked for, the records
// waiting for each row with their labels, and the known times.
struct ReachedTimeline {
    Time_Line__* timeline = nullptr;
    UInt8 was_importing = 0;
    std::unordered_map<std::u16string, SInt32> rows;
    std::unique_ptr<timeline::LabelBatch> label_batch;
    std::vector<std::vector<PendingRecord>> pending;   // row n at n - 1
    std::vector<SInt32> pending_rows;                  // in the order they were first given a record
    std::vector<const timeline::LabelBatch::Texts*> pending_labels;
    KnownTimes known;
};

enum class WalkForm { plain, progress };

// A walk writes its records in batches: records wait in their row's list until the batch is
// written, row by row in one step each (Time_Line__::Add_Instances), so that duplicates are found
// among the row's records sorted by start and the row is sorted once. Each timeline it reaches
// gathers the walk's changes into one notice, posted when the walk ends, and takes its labels as a
// reader's, whatever the label mode.
class ImportWalk {
public:
    ImportWalk(WalkForm form, bool keep_sorted) : form_(form), keep_sorted_(keep_sorted) {}
    ImportWalk(const ImportWalk&) = delete;
    ImportWalk& operator=(const ImportWalk&) = delete;
    ~ImportWalk()
    {
        for (auto& [window, target] : reached_) {
            if (timelineOfWindow(window) != target.timeline)
                continue;
            target.timeline->set_is_importing_xml(target.was_importing);
            target.timeline->End_Change();
        }
    }

    void add(const generic_import_item_class& item)
    {
        ReachedTimeline* target = targetOf(item.timeline_number);
        if (!target)
            return;
        const SInt32 row = rowOf(*target, item.row_name.get());
        const double start = std::min(item.start_time, item.end_time);
        const double end = std::max(item.start_time, item.end_time);
        if (row <= 0 || !(end > start))
            return;
        if (target->pending.size() < static_cast<std::size_t>(row))
            target->pending.resize(static_cast<std::size_t>(row));
        std::vector<PendingRecord>& records = target->pending[static_cast<std::size_t>(row - 1)];
        if (records.empty())
            target->pending_rows.push_back(row);
        // The labels' texts are read now, in array order, as the records lie in memory.
        const auto first = static_cast<std::uint32_t>(target->pending_labels.size());
        target->label_batch->resolve(item.labels.get(), target->pending_labels);
        records.push_back({start, end, first, static_cast<std::uint32_t>(target->pending_labels.size()) - first, rowColour(item)});
    }

    // Writes the waiting records into their timelines. With more_to_come, what the batch wrote is
    // known to the next batches' duplicate test.
    void write(bool more_to_come)
    {
        for (auto& [window, target] : reached_) {
            if (timelineOfWindow(window) != target.timeline)
                continue;
            for (const SInt32 row : target.pending_rows)
                writeRow(target, row, more_to_come);
            target.pending_rows.clear();
            target.pending_labels.clear();
        }
    }

    // After events were handled (a window may have closed): the windows are looked up again.
    void forgetWindowNumbers() { byNumber_.clear(); }

    // Overlapping neighbours split once per reached timeline, after the last record.
    void separateOverlaps()
    {
        for (auto& [window, target] : reached_) {
            if (timelineOfWindow(window) == target.timeline)
                target.timeline->Separate_selected_Overlapping_instances_in_each_row_by_minimum_gap__708(1);
        }
    }

private:
    // The walk makes and closes no window, so the window of each number is looked up once.
    ReachedTimeline* targetOf(SInt32 number)
    {
        const auto known = byNumber_.find(number);
        if (known != byNumber_.end())
            return known->second;
        return byNumber_[number] = reach(number);
    }

    ReachedTimeline* reach(SInt32 number)
    {
        WindowRef window = Get_Nth_Window_of_Type(number < 0 ? 1 : number, TIMELINE_WINDOW);
        if (!window)
            return nullptr;
        Time_Line__* timeline = timelineOfWindow(window);
        auto found = reached_.find(window);
        if (found != reached_.end() && found->second.timeline == timeline)
            return &found->second;
        if (!timeline)
            return nullptr;
        ReachedTimeline& target = reached_[window];
        target = ReachedTimeline{};
        target.timeline = timeline;
        target.label_batch = std::make_unique<timeline::LabelBatch>(timeline->Label_Batch(1, 14));
        target.was_importing = timeline->is_importing_xml();
        timeline->set_is_importing_xml(1);
        timeline->Begin_Change();
        return &target;
    }

    static SInt32 rowOf(ReachedTimeline& target, CFStringRef name)
    {
        if (!name || CFStringGetLength(name) == 0)
            return 0;
        const std::u16string& key = name->characters();
        auto found = target.rows.find(key);
        if (found != target.rows.end())
            return found->second;
        const SInt32 row = target.timeline->Get_or_Add_row_with_Name_cf(name);
        if (row > 0)
            target.rows.emplace(key, row);
        return row;
    }

    // Writes the row's waiting records as if each were written in array order: duplicates left
    // out, instances with their labels added, the row coloured.
    void writeRow(ReachedTimeline& target, SInt32 row, bool more_to_come)
    {
        std::vector<PendingRecord>& records = target.pending[static_cast<std::size_t>(row - 1)];
        const std::vector<std::uint32_t> byStart = startOrder(records);
        const std::vector<bool> passes = notDuplicates(target, row, records, byStart);

        std::vector<Bulk_Instance> entries;
        std::vector<std::uint32_t> entryRecords;
        const std::span<const timeline::LabelBatch::Texts* const> labels(target.pending_labels);
        const auto offer = [&](std::uint32_t n) {
            if (!passes[n])
                return;
            const PendingRecord& record = records[n];
            entries.push_back({record.start, record.end, labels.subspan(record.first_label, record.labels), false});
            entryRecords.push_back(n);
        };
        for (std::uint32_t k = 0; k < records.size(); ++k)
            offer(keep_sorted_ ? byStart[k] : k);
        target.timeline->Add_Instances(row, entries, keep_sorted_, *target.label_batch);

        std::vector<bool> added(records.size(), false);
        for (std::size_t e = 0; e < entries.size(); ++e)
            added[entryRecords[e]] = entries[e].added;
        for (std::uint32_t n = 0; n < records.size(); ++n) {
            if (!added[n])
                continue;
            if (records[n].colour)
                target.timeline->Set_Row_Colour_v2(row, *records[n].colour);
            if (more_to_come)
                target.known.add(row, records[n].start, records[n].end);
        }
        records.clear();
    }

    // The records' numbers in order of start, those of equal starts in array order (no start is
    // NaN: such records never wait).
    static std::vector<std::uint32_t> startOrder(const std::vector<PendingRecord>& records)
    {
        std::vector<std::pair<double, std::uint32_t>> starts(records.size());
        for (std::uint32_t n = 0; n < records.size(); ++n)
            starts[n] = {records[n].start, n};
        std::ranges::sort(starts);
        std::vector<std::uint32_t> order(records.size());
        std::ranges::transform(starts, order.begin(), &std::pair<double, std::uint32_t>::second);
        return order;
    }

    // For each record, whether it is no duplicate of a known time nor of a record before it in
    // array order that was added. Only records whose starts lie within the tolerance of each other
    // can be duplicates: the sorted records are cut where two starts lie further apart (with room
    // for rounding), and only the groups of more than one are looked at in array order.
    static std::vector<bool> notDuplicates(ReachedTimeline& target, SInt32 row, const std::vector<PendingRecord>& records,
                                           const std::vector<std::uint32_t>& byStart)
    {
        const bool anyKnown = target.known.any(*target.timeline, row);
        const auto known = [&](const PendingRecord& record) {
            return anyKnown && target.known.holds(row, record.start, record.end);
        };
        std::vector<bool> passes(records.size(), false);
        std::vector<std::uint32_t> group;
        for (std::size_t first = 0; first < byStart.size();) {
            std::size_t last = first + 1;
            while (last < byStart.size() &&
                   records[byStart[last]].start - records[byStart[last - 1]].start <= 2 * kDuplicateTolerance)
                ++last;
            if (last - first == 1) {
                passes[byStart[first]] = !known(records[byStart[first]]);
            } else {
                group.assign(byStart.begin() + static_cast<std::ptrdiff_t>(first), byStart.begin() + static_cast<std::ptrdiff_t>(last));
                std::ranges::sort(group);
                for (std::size_t k = 0; k < group.size(); ++k) {
                    const PendingRecord& record = records[group[k]];
                    const bool earlier = std::any_of(group.begin(), group.begin() + static_cast<std::ptrdiff_t>(k), [&](std::uint32_t n) {
                        return passes[n] && addable(records[n]) && KnownTimes::duplicates(records[n], record.start, record.end);
                    });
                    passes[group[k]] = !earlier && !known(record);
                }
            }
            first = last;
        }
        return passes;
    }

    // Whether the timeline takes an instance of the record's times (as Add_Instance does).
    static bool addable(const PendingRecord& record)
    {
        return std::isfinite(record.start) && std::isfinite(record.end) && record.end - record.start >= kMinimumInstanceLength;
    }

    // The colour the item gives its row when it is added: row_colour, else the colour of its code
    // (only in the plain form); none when it leaves the colour alone.
    std::optional<RGBColor> rowColour(const generic_import_item_class& item) const
    {
        if (item.row_colour)
            return kq_RGBColor(item.row_colour);
        RGBColor colour;
        if (form_ == WalkForm::plain && Import_Row_Colour(item.colour_code, colour))
            return colour;
        return std::nullopt;
    }

    WalkForm form_;
    bool keep_sorted_;
    std::map<WindowRef, ReachedTimeline> reached_;
    std::unordered_map<SInt32, ReachedTimeline*> byNumber_;
};

// The progress window of the progress walk: 350 x 80 with a Cancel button.
std::unique_ptr<progress_simple_class> importProgressWindow()
{
    return std::make_unique<progress_simple_class>(Rect{0, 0, 80, 350}, 1, PSTR("Cancel"), Rect{}, false);
}

bool isTimelineWindow(WindowRef window) { return window && windowType_F(window) == TIMELINE_WINDOW; }

void fitViewToTimeline(Time_Line__& timeline)
{
    if (timeline.Get_Source_QuickTime_Movie())
        return;
    timeline.Set_Fake_Movie_Time_to_lastest_end_time_instance();
    double start = 0;
    double play = 0;
    double end = timeline.Get_Source_Movie_or_Fake_Duration_secs();
    timeline.Set_Movie_Times(start, play, end, 0);
}

SInt32 tidyUp(WindowRef window, bool full, bool sort_rows_by_name, bool separate_overlaps, SInt32 no_duplicate_labels = 0)
{
    if (!isTimelineWindow(window))
        return -1;
    Time_Line__* timeline = timelineOfWindow(window);
    if (!timeline)
        return 0;
    if (separate_overlaps)
        timeline->Separate_selected_Overlapping_instances_in_each_row_by_minimum_gap__708(1);
    if (full)
        timeline->DeleteInstancesIfTheyAreTooSmall();
    timeline->Completely_Sort_out_All_instances_with_Rationalisation(no_duplicate_labels);
    fitViewToTimeline(*timeline);
    if (sort_rows_by_name)
        timeline->Sort_TiLi_Rows_by_Name();
    Update_Menu_list_To_Include_All_XLabels(*timeline);
    TimelineChange shown;
    shown.kinds = kTimelineChangeImported | kTimelineChangeAtOnce;
    shown.opaque = full;
    timeline->Ask_Window(std::move(shown));
    return 0;
}

}  // namespace

void generic_import_item_class::Set_Row_Name(CFStringRef name)
{
    row_name = CFRef<CFStringRef>::adopt(name ? CFStringCreateCopy(nullptr, name) : nullptr);
}

void generic_import_item_class::Add_Label(CFStringRef label)
{
    if (!label)
        return;
    if (!labels)
        labels = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    const auto copy = CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, label));
    CFArrayAppendValue(labels.get(), copy.get());
}

bool Import_Row_Colour(SInt32 code, RGBColor& colour)
{
    if (code == 0)
        return false;
    if (code == 11) {
        colour = g_NHL_IMPORT__Import_Row_Color;
        return true;
    }
    const auto found = std::ranges::find(kRowColours, code, &ColourEntry::code);
    if (found == std::end(kRowColours))
        return false;
    colour = {found->red, found->green, found->blue};
    return true;
}

generic_IMPORT_class::generic_IMPORT_class(SInt32 room) : count(std::max(room, 0)), room_(std::max(room, 0))
{
    items_ = std::make_unique<generic_import_item_class[]>(static_cast<std::size_t>(room_));
}

// Records are released from the last to the first, extra object, name, then labels.
generic_IMPORT_class::~generic_IMPORT_class()
{
    for (SInt32 index = room_ - 1; index >= 0; --index) {
        generic_import_item_class& item = items_[static_cast<std::size_t>(index)];
        item.extra_object = {};
        item.row_name = {};
        item.labels = {};
    }
}

generic_import_item_class* generic_IMPORT_class::Item(SInt32 index)
{
    if (index < 0 || index >= room_)
        return nullptr;
    return &items_[static_cast<std::size_t>(index)];
}

SInt32 generic_IMPORT_class::Add_Instances_to_Timelines()
{
    ImportWalk walk(WalkForm::plain, true);
    const SInt32 last = std::min(count, room_);
    for (SInt32 index = 0; index < last; ++index)
        walk.add(items_[static_cast<std::size_t>(index)]);
    walk.write(false);
    walk.separateOverlaps();
    return 0;
}

SInt32 generic_IMPORT_class::Add_Instances_to_Timelines_with_progress_bar(SInt32, SInt32 separate_overlaps)
{
    ImportWalk walk(WalkForm::progress, separate_overlaps != 0);
    const auto progress = importProgressWindow();
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(
        nullptr, nullptr, CFSTR("%@ "), KQTranslate(CFSTR("Importing"), nullptr)));
    const SInt32 last = std::min(count, room_);
    for (SInt32 index = 0; index < last; ++index) {
        if (index > 0 && index % kProgressStep == 0) {
            // The timelines hold every record so far before events are handled.
            walk.write(true);
            if (ESC_Key() || progress->Handle_Progress_Event() == kProgressCancelled)
                break;
            walk.forgetWindowNumbers();
            progress->Draw_Progress_Control_cf(static_cast<double>(index) / count, text.get(), nullptr);
        }
        walk.add(items_[static_cast<std::size_t>(index)]);
    }
    walk.write(false);
    if (separate_overlaps)
        walk.separateOverlaps();
    return 0;
}

SInt32 generic_IMPORT_class::Tidy_up_Timeline_after_import(WindowRef window)
{
    return Tidy_up_Timeline_after_import_TL(window, true);
}

SInt32 generic_IMPORT_class::Tidy_up_Timeline_after_import_no_sort(WindowRef window, SInt32 separate_overlaps)
{
    return Tidy_up_Timeline_after_import_TL_no_sort(window, separate_overlaps);
}

SInt32 Tidy_up_Timeline_after_import_TL(WindowRef window, bool sort_rows_by_name)
{
    return tidyUp(window, true, sort_rows_by_name, true);
}

SInt32 Tidy_up_Timeline_after_import_TL(WindowRef window) { return Tidy_up_Timeline_after_import_TL(window, true); }

SInt32 Tidy_up_Timeline_after_import_TL_no_sort(WindowRef window, SInt32 separate_overlaps)
{
    return tidyUp(window, false, false, separate_overlaps != 0);
}
SInt32 Tidy_up_Timeline_after_import_TL_no_sort(WindowRef window, SInt32 separate_overlaps, SInt32 no_duplicate_labels)
{
    return tidyUp(window, false, false, separate_overlaps != 0, no_duplicate_labels);
}
