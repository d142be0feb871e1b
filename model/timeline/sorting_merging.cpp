// Sorting a row's instances by start, separating touching neighbours, and merging overlapping
// ones into the instance created last.
//
// The merge works in passes: a pass looks at each pair of neighbouring slots from the first; when
// neither is deleted and the second starts no later than the first ends, the newer one (by
// creation time; on a tie the first) takes both times, labels and free texts and the other is
// deleted. A pass does not look at the pair after a deleted slot, so passes repeat, on the row
// sorted again, until one merges nothing. Only pairs that a pass changed can merge in the next,
// so each pass after the first visits just those pairs, in row order: the same merges in the
// same order, without walking the whole row again.
//
// A survivor takes the labels and free texts of what it absorbed, in merge order. They are
// gathered once the passes are done, from the chain of instances each survivor absorbed, so a run
// of merges copies each label once; a merged-away instance keeps the labels and text it had.
#include "core/error_log.h"
#include "instance_copying.h"
#include "instance_prefetch.h"
#include "labels.h"
#include "time_line.h"

#include <algorithm>

namespace {

constexpr double kHalfMinimumGap = 0.0000002;
constexpr double kSameInstanceTime = 0.0001;   // times nearer than this match

// Times in order, undo times untouched.
void setTimes(instance_STRUCT& instance, double a, double b)
{
    instance.start_time = std::min(a, b);
    instance.end_time = std::max(a, b);
    instance.changed();
}

// The second of two neighbours starts at the first's end or at most the minimum gap after it.
bool touching(double end, double start)
{
    return end <= start && start - kHalfMinimumGap <= end + kHalfMinimumGap;
}

bool mergeable(const instance_STRUCT& first, const instance_STRUCT& second)
{
    const bool contains = first.start_time <= second.start_time && second.end_time <= first.end_time;
    const bool continues = second.start_time <= first.end_time && second.end_time >= first.end_time;
    return contains || continues;
}

// The first slot that breaks the rule of a sorted-out row with the slots before it (out of start
// order, a visible neighbour touching, a live neighbour that merges); last when none does.
template <typename Slot>
Slot firstNotSortedOut(Slot first, Slot last)
{
    const instance_STRUCT* previous = nullptr;
    const instance_STRUCT* previousLive = nullptr;
    for (; first != last; ++first) {
        const instance_STRUCT& instance = **first;
        if (previous) {
            if (instance.start_time < previous->start_time)
                return first;
            if (previous->is_visible() && instance.is_visible() && touching(previous->end_time, instance.start_time))
                return first;
        }
        previous = &instance;
        if (instance.is_deleted())
            continue;
        if (previousLive && mergeable(*previousLive, instance))
            return first;
        previousLive = &instance;
    }
    return last;
}

// Merges the times of a pair of neighbours; returns the survivor. Its content is gathered later.
instance_STRUCT& merge(instance_STRUCT& first, instance_STRUCT& second)
{
    const double start = first.start_time;
    const double end = std::max(first.end_time, second.end_time);
    const bool secondSurvives = second.creation_time > first.creation_time;
    instance_STRUCT& survivor = secondSurvives ? second : first;
    instance_STRUCT& absorbed = secondSurvives ? first : second;
    survivor.start_time = start;
    survivor.end_time = end;
    absorbed.start_time = kInstanceDeletedTime;
    absorbed.end_time = kInstanceDeletedEndTime;
    survivor.merged = 1;
    survivor.changed();
    return survivor;
}

// The live (not deleted) instances of a sorted row as a list in row order, with the passes run
// over it. Positions are indices into the list at the start; a deleted one is unlinked.
class MergePasses {
public:
    MergePasses(const std::vector<instance_STRUCT*>& live, bool noDuplicateLabels)
        : records_(live), next_(live.size()), prev_(live.size()), alive_(live.size(), true),
          absorbedNext_(live.size(), kNone), absorbedLast_(live.size()), noDuplicateLabels_(noDuplicateLabels)
    {
        for (std::size_t i = 0; i < live.size(); ++i) {
            next_[i] = i + 1 < live.size() ? static_cast<long>(i + 1) : kNone;
            prev_[i] = static_cast<long>(i) - 1;
            absorbedLast_[i] = static_cast<long>(i);
        }
    }

    // Merges the times; the content is left to gather.
    void run()
    {
        std::vector<long> pairs(records_.size());
        for (std::size_t i = 0; i < pairs.size(); ++i)
            pairs[i] = static_cast<long>(i);
        while (!pairs.empty())
            pairs = pass(pairs);
    }

    // The survivors lie apart in memory, and what they absorbed apart from them: their content is
    // asked for ahead, in the order it is read (each survivor, then its chain).
    void gather()
    {
        std::vector<long> survivors;
        std::vector<const instance_STRUCT*> read;
        for (std::size_t i = 0; i < records_.size(); ++i) {
            if (!alive_[i] || absorbedNext_[i] == kNone)
                continue;
            survivors.push_back(static_cast<long>(i));
            for (long n = static_cast<long>(i); n != kNone; n = absorbedNext_[n])
                read.push_back(records_[n]);
        }
        std::size_t at = 0;
        const auto recordAhead = [&](std::size_t ahead) { return at + ahead < read.size() ? read[at + ahead] : nullptr; };
        std::vector<const instance_STRUCT*> absorbed;
        for (const long survivor : survivors) {
            absorbed.clear();
            for (long n = survivor; n != kNone; n = absorbedNext_[n], ++at) {
                timeline::prefetchContentAhead<true>(recordAhead);
                if (n != survivor)
                    absorbed.push_back(records_[n]);
            }
            timeline::appendVisibleLabels(absorbed, *records_[survivor], noDuplicateLabels_);
            timeline::appendFreeTexts(absorbed, *records_[survivor]);
        }
    }

private:
    static constexpr long kNone = -1;

    // One pass over the pairs that start at the given positions (ascending); returns the pairs
    // that the next pass must look at, empty when this pass merged nothing.
    std::vector<long> pass(const std::vector<long>& pairs)
    {
        touched_.clear();
        long done = kNone;   // the last position whose pair this pass has looked at
        for (const long start : pairs) {
            if (start <= done || !alive_[start])
                continue;
            for (long first = start;;) {
                done = first;
                const long second = next_[first];
                if (second == kNone || !mergeable(*records_[first], *records_[second]))
                    break;
                const instance_STRUCT& survivor = merge(*records_[first], *records_[second]);
                const bool secondSurvives = &survivor == records_[second];
                absorb(secondSurvives ? second : first, secondSurvives ? first : second);
                if (!secondSurvives) {
                    // The pair after the deleted second one is not looked at in this pass.
                    unlink(second);
                    touched_.push_back(first);
                    break;
                }
                unlink(first);
                touched_.push_back(second);
                first = second;
            }
        }
        return nextPairs();
    }

    // The survivor's chain of absorbed instances goes on with the absorbed one's chain.
    void absorb(long survivor, long absorbed)
    {
        absorbedNext_[absorbedLast_[survivor]] = absorbed;
        absorbedLast_[survivor] = absorbedLast_[absorbed];
    }

    void unlink(long position)
    {
        alive_[position] = false;
        if (prev_[position] != kNone)
            next_[prev_[position]] = next_[position];
        if (next_[position] != kNone)
            prev_[next_[position]] = prev_[position];
        touched_.push_back(prev_[position]);   // its next neighbour changed
    }

    // The pairs that can merge in the next pass: those of a changed instance, and those whose
    // second instance is new because the one between was deleted. A survivor's start is the start
    // its pair already had, so the pair before it cannot merge unless it changed too.
    std::vector<long> nextPairs()
    {
        std::vector<long> pairs;
        for (const long position : touched_) {
            if (position != kNone && alive_[position])
                pairs.push_back(position);
        }
        std::ranges::sort(pairs);
        const auto [first, last] = std::ranges::unique(pairs);
        pairs.erase(first, last);
        return pairs;
    }

    const std::vector<instance_STRUCT*>& records_;
    std::vector<long> next_;
    std::vector<long> prev_;
    std::vector<bool> alive_;
    std::vector<long> touched_;
    std::vector<long> absorbedNext_;   // the chain of instances each survivor absorbed
    std::vector<long> absorbedLast_;
    bool noDuplicateLabels_;
};

}  // namespace

void Time_Line__::Sort_Row_Instances_by_start_time(SInt32 row)
{
    row_struct* record = Get_Handle_to_row_struct(row);
    if (!record) {
        Bug(PSTR("Invalid row. - Sort_Row_Instances_by_start_time - CIC"), row);
        return;
    }
    if (timeline::sortedByStart(record->instances_))
        return;
    auto slots = std::move(record->instances_);
    timeline::sortRecordsByStart(slots);
    record->setOrder(std::move(slots));
}

SInt32 Time_Line__::Separate_instances_by_min_gap_if_not_already_overlapping_910(SInt32 row)
{
    Sort_Row_Instances_by_start_time(row);
    const row_struct* record = Get_Handle_to_row_struct(row);
    if (!record)
        return 0;
    for (SInt32 k = 1; k < record->c_nu_instances(); ++k) {
        instance_STRUCT& first = *record->instance(k);
        instance_STRUCT& second = *record->instance(k + 1);
        if (!first.is_visible() || !second.is_visible())
            continue;
        const double end = first.end_time;
        const double start = second.start_time;
        if (!touching(end, start))
            continue;
        const double middle = (end + start) / 2;
        setTimes(first, first.start_time, middle - kHalfMinimumGap);
        setTimes(second, middle + kHalfMinimumGap, second.end_time);
    }
    return 0;
}

void Time_Line__::Rationalise_Redundant_Overlapping_Instances(SInt32 row, SInt32 no_duplicate_labels)
{
    if (row < 1 || row > Number_Code_Rows()) {
        Bug(row < 1 ? PSTR("Rationalise - row < 1.") : PSTR("Rationalise - row too big."), row);
        return;
    }
    Separate_instances_by_min_gap_if_not_already_overlapping_910(row);
    mergeOverlapping(*rows_[row - 1], no_duplicate_labels != 0);
}

void Time_Line__::mergeOverlapping(row_struct& row, bool noDuplicateLabels)
{
    std::vector<instance_STRUCT*> live;
    for (const auto& instance : row.instances_) {
        if (!instance->is_deleted())
            live.push_back(instance.get());
    }
    MergePasses passes(live, noDuplicateLabels);
    passes.run();
    // Each pass ends with the row sorted again: the merged-away instances go to the end. No live
    // instance starts as late as a deleted one, so moving the deleted ones after the live ones, in
    // their order, leaves the order a stable sort gives when the live ones still lie in order.
    // The row is put in order and looked over while the passes have its records at hand, before
    // the content of the merged ones is read: the labels do not change the order.
    auto slots = std::move(row.instances_);
    std::ranges::stable_partition(slots, [](const auto& instance) { return !instance->is_deleted(); });
    if (!timeline::sortedByStart(slots))
        timeline::sortRecordsByStart(slots);
    row.setOrder(std::move(slots));
    const bool sortedOut = firstNotSortedOut(row.instances_.cbegin(), row.instances_.cend()) == row.instances_.cend();
    passes.gather();
    if (sortedOut)
        row.sorted_out_at_ = row.revision();
}

bool Time_Line__::Is_Row_Sorted_Out(SInt32 row) const
{
    const row_struct* record = Get_Handle_to_row_struct(row);
    if (!record)
        return true;
    // A row found sorted out stays so until its content changes.
    if (record->sorted_out_at_ == record->revision())
        return true;
    const auto& slots = record->instances_;
    const auto broken = firstNotSortedOut(slots.begin(), slots.end());
    if (!slots.empty() && broken == slots.end() - 1)
        record->sorted_out_but_last_at_ = record->revision();
    if (broken != slots.end())
        return false;
    record->sorted_out_at_ = record->revision();
    return true;
}

bool Time_Line__::Sort_in_Last_Instance(SInt32 row)
{
    row_struct* record = Get_Handle_to_row_struct(row);
    if (!record || record->c_nu_instances() < 2)
        return false;
    const auto& slots = record->instances_;
    const auto last = slots.end() - 1;
    if (record->sorted_out_but_last_at_ != record->revision() && firstNotSortedOut(slots.begin(), last) != last)
        return false;
    // Where a stable sort by start puts it: after every slot that starts no later.
    const instance_STRUCT& added = **last;
    const auto at = std::upper_bound(slots.begin(), last, added.start_time,
                                     [](double start, const auto& slot) { return start < slot->start_time; });
    const instance_STRUCT* before = at == slots.begin() ? nullptr : (at - 1)->get();
    const instance_STRUCT* after = at == last ? nullptr : at->get();
    // Live instances precede deleted ones in start order, so a live one's neighbours are its live
    // neighbours, when live.
    const auto clashes = [](const instance_STRUCT& first, const instance_STRUCT& second) {
        return (first.is_visible() && second.is_visible() && touching(first.end_time, second.start_time)) ||
               (!first.is_deleted() && !second.is_deleted() && mergeable(first, second));
    };
    if ((before && clashes(*before, added)) || (after && clashes(added, *after)))
        return false;
    record->moveLastTo(static_cast<SInt32>(at - slots.begin()) + 1);
    record->sorted_out_at_ = record->revision();
    return true;
}

void Time_Line__::Sort_out_Row_with_Rationalisation(SInt32 row, SInt32 no_duplicate_labels)
{
    if (Sort_in_Last_Instance(row))
        return;
    // The second round settles what the first one's merges left touching or overlapping; on a row
    // the first one sorted out it would change nothing.
    for (int round = 0; round < 2; ++round) {
        if (round > 0 && Is_Row_Sorted_Out(row))
            return;
        Sort_Row_Instances_by_start_time(row);
        Rationalise_Redundant_Overlapping_Instances(row, no_duplicate_labels);
    }
}

void Time_Line__::Completely_Sort_out_All_instances_with_Rationalisation(SInt32 no_duplicate_labels)
{
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row) {
        if (!Is_Row_Sorted_Out(row))
            Sort_out_Row_with_Rationalisation(row, no_duplicate_labels);
    }
}

SInt32 Time_Line__::Does_an_instance_match_times(SInt32 row, double start, double end) const
{
    for (SInt32 i = 1; i <= Get_Number_Of_Instances_In_row_Abs(row); ++i) {
        const instance_STRUCT* record = Get_instance_struct_Handle(row, i);
        if (record && record->start_time < kInstanceDeletedTime && record->start_time > start - kSameInstanceTime &&
            record->start_time < start + kSameInstanceTime && record->end_time > end - kSameInstanceTime &&
            record->end_time < end + kSameInstanceTime)
            return i;
    }
    return 0;
}
