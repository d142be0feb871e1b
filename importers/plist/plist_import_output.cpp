// The property-list importer's records renamed, merged and written into timelines.
#include "importers/plist/plist_importer.h"

#include "core/window_calls.h"
#include "importers/shared/import_timeline.h"
#include "importers/shared/imported_items.h"
#include "model/timeline/instance.h"
#include "model/timeline/labels.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/cf/array.h"
#include "platform/toolbox/windows/window.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace {

constexpr double kWindowHeight = 212;
constexpr double kWrapBelow = -43'200;
constexpr double kDay = 86'400;
constexpr double kPossessionStep = 0.1;
constexpr double kDeletedTimes = 36'000'000;
constexpr double kCascadeStep = 20;

void joinLabels(ImportEventRecord& into, ImportEventRecord& from)
{
    if (!from.labels)
        return;
    if (into.labels)
        from.labels->insert(from.labels->end(), into.labels->begin(), into.labels->end());
    into.labels = std::move(from.labels);
}

double correctInstanceTime(double seconds)
{
    while (seconds < kWrapBelow)
        seconds += kDay;
    return seconds;
}

CFRef<CFStringRef> cfImportText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

NSRect mainVisibleFrame()
{
    const auto screens = platform::screens().screens();
    return screens.empty() ? NSRect{} : screens.front().visibleFrame;
}

// The live instance of the row with the smallest start later than after + 0.1 s, or 0.
SInt32 nextInstanceAfter(const Time_Line__& timeline, SInt32 row, double after)
{
    SInt32 best = 0;
    double bestStart = std::numeric_limits<double>::infinity();
    for (SInt32 slot = 1; slot <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++slot) {
        const instance_STRUCT* instance = timeline.Get_instance_struct_Handle(row, slot);
        if (instance && instance->start_time < kDeletedTimes && instance->start_time > after + kPossessionStep &&
            instance->start_time < bestStart) {
            best = slot;
            bestStart = instance->start_time;
        }
    }
    return best;
}

using Times = std::pair<double, double>;

// The times of a group's records that are still in it, counted by the instants they hold: times
// that hold none (a start after the end, or not a number) are not counted. Every time counted is a
// start or an end that the group began with.
class HeldInstants {
public:
    explicit HeldInstants(const std::vector<Times>& times)
    {
        for (const auto& [start, end] : times) {
            if (!std::isnan(start))
                starts_.push_back(start);
            if (!std::isnan(end))
                ends_.push_back(end);
        }
        sortedOnce(starts_);
        sortedOnce(ends_);
        startCounts_.assign(starts_.size() + 1, 0);
        endCounts_.assign(ends_.size() + 1, 0);
        for (const Times& each : times)
            add(each);
    }

    void add(const Times& times) { change(times, 1); }
    void remove(const Times& times) { change(times, -1); }

    // Whether any times counted hold the instant (start <= instant <= end).
    bool holds(double instant) const
    {
        if (std::isnan(instant))
            return false;
        const auto startsUpTo = std::upper_bound(starts_.begin(), starts_.end(), instant) - starts_.begin();
        const auto endsBefore = std::lower_bound(ends_.begin(), ends_.end(), instant) - ends_.begin();
        return total(startCounts_, static_cast<std::size_t>(startsUpTo)) >
               total(endCounts_, static_cast<std::size_t>(endsBefore));
    }

private:
    static void sortedOnce(std::vector<double>& values)
    {
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end()), values.end());
    }

    // Counts by rank as a Fenwick tree: the places from 1 on.
    static void bump(std::vector<int>& counts, std::size_t rank, int by)
    {
        for (std::size_t at = rank + 1; at < counts.size(); at += at & (~at + 1))
            counts[at] += by;
    }
    // The count of the ranks below the limit.
    static int total(const std::vector<int>& counts, std::size_t limit)
    {
        int sum = 0;
        for (std::size_t at = limit; at > 0; at -= at & (~at + 1))
            sum += counts[at];
        return sum;
    }
    static std::size_t rankOf(const std::vector<double>& values, double value)
    {
        return static_cast<std::size_t>(std::lower_bound(values.begin(), values.end(), value) - values.begin());
    }

    void change(const Times& times, int by)
    {
        if (!(times.first <= times.second))
            return;
        bump(startCounts_, rankOf(starts_, times.first), by);
        bump(endCounts_, rankOf(ends_, times.second), by);
    }

    std::vector<double> starts_, ends_;
    std::vector<int> startCounts_, endCounts_;
};

// The members of a group by the times they have had, each list of equal times in member order.
class MembersByTimes {
public:
    explicit MembersByTimes(const std::vector<Times>& times)
    {
        entries_.reserve(times.size());
        for (std::size_t j = 0; j < times.size(); ++j)
            if (comparable(times[j]))
                entries_.emplace_back(times[j], j);
        std::sort(entries_.begin(), entries_.end());
    }

    void add(const Times& times, std::size_t member)
    {
        if (comparable(times)) {
            const Entry entry{times, member};
            entries_.insert(std::upper_bound(entries_.begin(), entries_.end(), entry), entry);
        }
    }

    // The members that have had the times, in member order (a member at most once per times).
    template <typename Visit>
    void forEachWith(const Times& times, Visit visit) const
    {
        if (!comparable(times))
            return;
        auto at = std::lower_bound(entries_.begin(), entries_.end(), Entry{times, 0});
        for (; at != entries_.end() && at->first == times; ++at)
            visit(at->second);
    }

private:
    using Entry = std::pair<Times, std::size_t>;
    // Times that are not a number equal nothing and cannot be sorted.
    static bool comparable(const Times& times) { return !std::isnan(times.first) && !std::isnan(times.second); }

    std::vector<Entry> entries_;
};

}  // namespace

void PListImporter::renameInstances()
{
    for (const auto& [from, to] : c_plist.renameDefaults)
        c_renameDictionary[from] = to;
}

void PListImporter::mergeInstances()
{
    // Only records of one period and equal code strings meet, so each such group is merged alone,
    // in list order, and removed records are only marked until the list is compacted.
    std::unordered_map<std::string, std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < c_instances.size(); ++i) {
        const ImportEventRecord& record = c_instances[i];
        if (record.empty)
            continue;
        std::string key = std::to_string(record.period);
        for (const std::string& code : record.codeStrings)
            key.append(1, '\x1f').append(code);
        groups[key].push_back(i);
    }
    std::vector<bool> removed(c_instances.size(), false);
    for (const auto& [key, members] : groups)
        mergeGroup(members, removed);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < c_instances.size(); ++i) {
        if (removed[i])
            continue;
        if (kept != i)
            c_instances[kept] = std::move(c_instances[i]);
        ++kept;
    }
    c_instances.resize(kept);
}

void PListImporter::mergeGroup(const std::vector<std::size_t>& members, std::vector<bool>& removed)
{
    // The group's times are scanned from a copy of their own; a record is touched only when it meets.
    // Records of equal times are found by their times, and the scan for overlaps stops once no
    // other record holds the start or the end: the records absorbed, and their order, are those of
    // a scan of every pair.
    std::vector<Times> times;
    times.reserve(members.size());
    for (std::size_t m : members)
        times.emplace_back(c_instances[m].startTime, c_instances[m].endTime);
    MembersByTimes withTimes(times);
    HeldInstants others(times);
    std::vector<char> gone(members.size(), 0);
    const auto remove = [&](std::size_t j, ImportEventRecord& into) {
        joinLabels(into, c_instances[members[j]]);
        removed[members[j]] = true;
        gone[j] = 1;
        others.remove(times[j]);
    };
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (gone[i])
            continue;
        ImportEventRecord& first = c_instances[members[i]];
        auto& [start, end] = times[i];
        withTimes.forEachWith(times[i], [&](std::size_t j) {
            if (j != i && !gone[j] && times[j].first == start && times[j].second == end)
                remove(j, first);
        });
        if (!first.mergeInstances.value_or(false))
            continue;
        const Times before = times[i];
        others.remove(before);
        const auto othersMeet = [&] { return others.holds(start) || others.holds(end); };
        bool meeting = othersMeet();
        for (std::size_t j = 0; j < members.size() && meeting; ++j) {
            if (j == i || gone[j])
                continue;
            const auto [otherStart, otherEnd] = times[j];
            if (otherStart <= start && start <= otherEnd) {
                start = otherStart;
                end = std::max(end, otherEnd);
            } else if (otherStart <= end && end <= otherEnd) {
                end = otherEnd;
            } else {
                continue;
            }
            first.startTime = start;
            first.endTime = end;
            remove(j, first);
            meeting = othersMeet();
        }
        others.add(times[i]);
        if (times[i] != before)
            withTimes.add(times[i], i);
    }
}

std::vector<std::string> PListImporter::periods() const
{
    std::vector<std::string> sorted(c_periods.begin(), c_periods.end());
    std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) { return std::tolower(x) < std::tolower(y); });
    });
    return sorted;
}

WindowRef PListImporter::createAndPopulateTimelineForPeriod(const std::string& period)
{
    WindowRef window = newTimelineWindow();
    if (!window || !timelineOfWindow(window))
        return nullptr;
    std::ignore = SetWindowTitleWithCFString_(window, cfImportText(c_plist.periodLabel + period).get());
    populateTimeline(window, std::strtol(period.c_str(), nullptr, 10));
    return window;
}

void PListImporter::populateTimeline(WindowRef window, long period)
{
    Time_Line__* timeline = timelineOfWindow(window);
    if (!timeline)
        return;
    addInstances(*timeline, period);
    for (const std::string& name : possessionRowNames)
        setupPossessionRow(name, *timeline);
    Tidy_up_Timeline_after_import_TL(window, true);

    const NSRect visible = mainVisibleFrame();
    if (!c_windowCascadePoint)
        c_windowCascadePoint = {visible.origin.x + visible.size.width * 0.125,
                                visible.origin.y + kWindowHeight + (visible.size.height - kWindowHeight) * 0.5};
    const auto [left, top] = *c_windowCascadePoint;
    MoveWindow(window, static_cast<SInt16>(left), static_cast<SInt16>(platform::mainScreenHeight() - top), false);
    c_windowCascadePoint = {left + kCascadeStep, top - kCascadeStep};
    SizeWindow(window, static_cast<SInt16>(std::trunc(visible.size.width * 0.75)), static_cast<SInt16>(kWindowHeight),
               false);
    ShowWindow_(window);
    BringToFront_(window);

    timeline->Sort_TiLi_Rows_by_Name();
    timeline->Sort_TiLi_Rows_by_Color();
}

void PListImporter::addInstances(Time_Line__& timeline, long period)
{
    double offset = 0;
    if (c_plist.firstTimeStartsImport) {
        bool any = false;
        for (const ImportEventRecord& record : c_instances)
            if (record.period == period) {
                const double earliest = std::min(record.startTime, record.endTime);
                offset = any ? std::min(offset, earliest) : earliest;
                any = true;
            }
    }
    for (ImportEventRecord& record : c_instances)
        addRecord(record, timeline, period, offset);
}

std::string PListImporter::rowNameOfCodeStrings(std::vector<std::string>& codeStrings) const
{
    for (const PairRename& rule : c_multipleTagRename)
        for (std::size_t at = 0; at + 1 < codeStrings.size(); ++at)
            if (codeStrings[at] == rule.first && codeStrings[at + 1] == rule.second) {
                codeStrings[at] = rule.replacement;
                codeStrings.erase(codeStrings.begin() + static_cast<std::ptrdiff_t>(at) + 1);
            }
    std::string name;
    for (const std::string& text : codeStrings) {
        if (!name.empty())
            name += ' ';
        name += renamed(text);
    }
    return name;
}

std::string PListImporter::renamed(const std::string& text) const
{
    const auto found = c_renameDictionary.find(text);
    return found == c_renameDictionary.end() ? text : found->second;
}

std::optional<std::string> PListImporter::defaultGroupForLabel(const std::string& label) const
{
    for (const ImportGroup& group : c_plist.groups)
        if (std::find(group.labels.begin(), group.labels.end(), label) != group.labels.end())
            return group.name;
    return std::nullopt;
}

void PListImporter::addRecord(ImportEventRecord& record, Time_Line__& timeline, long period, double offset)
{
    const std::string rowName = record.empty ? std::string() : rowNameOfCodeStrings(record.codeStrings);
    if (rowName.empty() || record.period != period || !record.labels)
        return;
    const SInt32 row = rowNamedOrAdded(timeline, cfImportText(rowName).get());
    if (row <= 0)
        return;
    if (record.rowColour)
        timeline.Set_Row_Colour_v2(row, record.rowColour->red, record.rowColour->green, record.rowColour->blue);
    const SInt32 instance = timeline.Add_Instance(row, correctInstanceTime(record.startTime - offset),
                                                  correctInstanceTime(record.endTime - offset), 1, 0);
    if (instance <= 0)
        return;
    for (const ImportedLabel& label : *record.labels) {
        const std::string text = renamed(label.label);
        std::optional<std::string> group = label.group ? label.group : defaultGroupForLabel(text);
        if (group)
            group = renamed(*group);
        auto path = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        CFArrayAppendValue(path.get(), cfImportText(text).get());
        if (group)
            CFArrayAppendValue(path.get(), cfImportText(*group).get());
        timeline.XLABEL__Add_CF_Array(row, instance, nullptr, 1, 14, 0, path.get());
    }
}

void PListImporter::setupPossessionRow(const std::string& name, Time_Line__& timeline)
{
    const SInt32 source = timeline.Get_Row_with_category_Name_cf(cfImportText(name).get());
    if (source <= 0)
        return;
    SInt32 previousRow = 0;
    SInt32 previousInstance = 0;
    for (SInt32 slot = nextInstanceAfter(timeline, source, 0); slot > 0;) {
        const instance_STRUCT* possession = timeline.Get_instance_struct_Handle(source, slot);
        if (!possession)
            return;
        const double start = possession->start_time;
        const double end = possession->end_time;
        std::vector<std::string> teams;
        for (const auto& label : possession->labels)
            if (label && label->visible && label->c_LABELS_mut_array && CFArrayGetCount(label->c_LABELS_mut_array.get()) == 2)
                teams.push_back(CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(label->c_LABELS_mut_array.get(), 0))));
        for (const std::string& team : teams) {
            const SInt32 row = rowNamedOrAdded(timeline, cfImportText(team + " " + name).get());
            const SInt32 added = row > 0 ? timeline.Add_Instance(row, start, end, 1, 0) : 0;
            if (added <= 0)
                continue;
            if (previousInstance > 0)
                if (const instance_STRUCT* before = timeline.Get_instance_struct_Handle(previousRow, previousInstance))
                    timeline.Set_Instance_Times(previousRow, previousInstance, before->start_time, start, 0);
            previousRow = row;
            previousInstance = added;
        }
        slot = nextInstanceAfter(timeline, source, start);
    }
    timeline.Move_Row_To_Undo_Area(source);
}
