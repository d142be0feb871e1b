// The find window's instance search over the front timeline of 100,000 instances (10 rows of
// 10,000, two labels each from 50 labels in 5 groups, lengths of 1 to 7 s) with a predicate of
// three conditions: a label name, a start time and a length. Each iteration is a whole search as
// the find window runs it: the records kept with the timeline checked against each row (made by the
// first search), the predicate evaluated, an object made for each match; and the same search after
// one instance of one row has moved, so that its record is made again. The reference is a bare
// loop doing the same three tests on the same records (the program's, row by row, the label's text
// found once per row as the program evaluates each text once) and listing the same matches, an
// instance object for each, after making the moved instance's record again as the program does;
// the two are timed in turn, after a warm-up, and compared by their medians. The bare loop leaves
// out what the program checks between its steps, as its label says.
#include "analysis/search/instance_records.h"
#include "analysis/search/instance_search.h"
#include "model/timeline/instance.h"
#include "platform/cf/number.h"
#include "platform/cf/predicate.h"

#include "beside_bare.h"
#include "front_timeline.h"
#include "program_main.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr SInt32 kRows = 10;
constexpr SInt32 kPerRow = 10'000;
constexpr int kLabels = 50;
constexpr double kAfter = 50'000;
constexpr double kLongerThan = 3;
const std::string kLabel = "Label 7";

// The matches as both searches list them: an instance object for each, as the find window keeps.
using Matches = std::vector<CFRef<TimelineInstance_XB*>>;

bool sameInstances(const Matches& a, const Matches& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x->p_rowIndex() == y->p_rowIndex() && x->p_instanceIndex() == y->p_instanceIndex();
    });
}

int firstLabel(SInt32 row, SInt32 n) { return (n * 7 + row) % kLabels; }
double startOf(SInt32 row, SInt32 n) { return n * 10.0 + row * 0.5; }
double lengthOf(SInt32 n) { return 1 + n % 7; }

CFRef<CFStringRef> cf(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

void addLabel(Time_Line__* timeline, SInt32 row, SInt32 instance, int label)
{
    auto name = cf("Label " + std::to_string(label));
    auto group = cf("Group " + std::to_string(label / 10));
    const void* path[] = {name.get(), group.get()};
    auto array = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, path, 2, &kCFTypeArrayCallBacks));
    timeline->XLABEL__Add_CF_Array(row, instance, nullptr, 1, 14, 0, array.get());
}

// The shown timeline window with the instances, in front.
Time_Line__* makeTimeline()
{
    Time_Line__* timeline = shownTimelineWithRows(kRows);
    timeline->Begin_Change();
    for (SInt32 row = 1; row <= kRows; ++row)
        for (SInt32 n = 0; n < kPerRow; ++n) {
            const SInt32 instance = timeline->Add_Instance(row, startOf(row, n), startOf(row, n) + lengthOf(n), 0, 0);
            addLabel(timeline, row, instance, firstLabel(row, n));
            addLabel(timeline, row, instance, (firstLabel(row, n) + 13) % kLabels);
        }
    timeline->End_Change();
    return timeline;
}

CFRef<NSPredicate*> comparison(CFStringRef keyPath, CFTypeRef value, NSComparisonPredicateModifier modifier,
                               NSPredicateOperatorType type)
{
    auto left = CFRef<NSExpression*>::adopt(NSExpression::expressionForKeyPath(keyPath));
    auto right = CFRef<NSExpression*>::adopt(NSExpression::expressionForConstantValue(value));
    return CFRef<NSPredicate*>::adopt(
        NSComparisonPredicate::initWithLeftExpression(left.get(), right.get(), modifier, type, 0));
}

// ANY p_allLabels.name == "Label 7" AND p_startTime > 50000 AND p_duration > 3.
CFRef<NSPredicate*> threeConditions()
{
    auto after = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &kAfter));
    auto longer = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &kLongerThan));
    auto label = comparison(CFSTR("p_allLabels.name"), cf(kLabel).get(), NSAnyPredicateModifier,
                            NSEqualToPredicateOperatorType);
    auto start = comparison(CFSTR("p_startTime"), after.get(), NSDirectPredicateModifier,
                            NSGreaterThanPredicateOperatorType);
    auto length = comparison(CFSTR("p_duration"), longer.get(), NSDirectPredicateModifier,
                             NSGreaterThanPredicateOperatorType);
    return CFRef<NSPredicate*>::adopt(
        NSCompoundPredicate::initWithType_subpredicates(NSAndPredicateType, {label.get(), start.get(), length.get()}));
}

// A search of the front timeline under the three conditions, with the options off.
CFRef<InstanceSearch_XB*> threeConditionSearch()
{
    auto search = CFRef<InstanceSearch_XB*>::adopt(InstanceSearch_XB::init());
    search->setP_searchSource(InstanceSearchSourceFrontTimeline);
    search->setP_ignoreCase(false);
    search->setP_ignoreWhitespace(false);
    search->setP_trimWhitespace(false);
    search->setP_useWildcards(false);
    search->setP_filter(threeConditions().get());
    return search;
}

// The program's search, its matches listed.
void programSearch(InstanceSearch_XB& search, Matches& found)
{
    NSAutoreleasePool pool;
    found.clear();
    search.f_rewind();
    while (NSObject* object = search.f_nextFoundObject())
        found.push_back(CFRef<TimelineInstance_XB*>::retain(static_cast<TimelineInstance_XB*>(object)));
}

// The records of every row, made as the program makes them.
std::vector<InstanceRecords_XB> rowRecords(Time_Line__& timeline)
{
    std::vector<InstanceRecords_XB> rows(static_cast<std::size_t>(kRows));
    for (UInt32 row = 0; row < rows.size(); ++row)
        rows[row].appendRow(timeline, row, 0);
    return rows;
}

// The number of the text in the records; kInstanceRecordNoText when they lack it.
UInt32 numberOfText(const InstanceRecords_XB& records, CFStringRef text)
{
    for (UInt32 number = 0; number < records.textCount(); ++number)
        if (CFEqual(records.text(number), text))
            return number;
    return kInstanceRecordNoText;
}

// The three tests on each record, the matches listed.
void bareSearch(const std::vector<InstanceRecords_XB>& rows, CFStringRef label, Timeline_XB* timeline, Matches& found)
{
    found.clear();
    for (const InstanceRecords_XB& records : rows) {
        const UInt32 sought = numberOfText(records, label);
        const std::vector<UInt32>& names = records.names();
        for (const InstanceRecord_XB& record : records.records()) {
            bool carries = false;
            for (UInt32 i = 0; i < record.labelCount; ++i)
                carries |= names[record.firstLabel + i] == sought;
            if (carries && record.start > kAfter && record.end - record.start > kLongerThan)
                found.push_back(CFRef<TimelineInstance_XB*>::adopt(
                    TimelineInstance_XB::initWithInstanceIndex_ofRow_ofTimeline(record.instance, record.row, timeline)));
        }
    }
}

// The first instance of the middle row moved a second forth, the next time back.
void moveAnInstance(Time_Line__& timeline, SInt32& moves)
{
    const double shift = moves++ % 2 ? -1 : 1;
    const instance_STRUCT* moved = timeline.Get_instance_struct_Handle(kRows / 2, 1);
    timeline.Set_Instance_Times(kRows / 2, 1, moved->start_time + shift, moved->end_time + shift, 0);
}

// The matches of the bare loop, as each benchmark checks its search against them.
Matches bareMatches(Time_Line__& timeline)
{
    Matches found;
    bareSearch(rowRecords(timeline), cf(kLabel).get(), Timeline_XB::f_timelineAtFront(), found);
    return found;
}

// With edited, the first instance of the middle row moves (untimed) before each search.
void BM_InstanceSearchThreeConditions(benchmark::State& state)
{
    const bool edited = state.range(0) != 0;
    Time_Line__* timeline = makeTimeline();
    const auto search = threeConditionSearch();
    const Matches expected = bareMatches(*timeline);
    Matches found;
    SInt32 moves = 0;
    for (auto _ : state) {
        if (edited) {
            state.PauseTiming();
            moveAnInstance(*timeline, moves);
            state.ResumeTiming();
        }
        programSearch(*search, found);
        if (!sameInstances(found, expected)) {
            state.SkipWithError("the search did not list the instances the bare loop does");
            break;
        }
    }
    state.counters["found"] = static_cast<double>(expected.size());
    delete timeline;
}
BENCHMARK(BM_InstanceSearchThreeConditions)->ArgName("edited")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The predicate alone over records of the same timeline copied beforehand, as the bare loop reads
// its records made beforehand.
void BM_RecordFilterThreeConditions(benchmark::State& state)
{
    Time_Line__* timeline = makeTimeline();
    InstanceRecords_XB records;
    for (UInt32 row = 0; row < static_cast<UInt32>(kRows); ++row)
        records.appendRow(*timeline, row, 0);
    const auto search = threeConditionSearch();
    InstanceRecordFilter_XB filter(search->p_realFilter());
    const auto expected = static_cast<long>(bareMatches(*timeline).size());
    for (auto _ : state) {
        long found = 0;
        for (const InstanceRecord_XB& record : records.records())
            found += filter.matches(records, record);
        if (found != expected) {
            state.SkipWithError("the filter did not match every instance the bare loop does");
            break;
        }
    }
    delete timeline;
}
BENCHMARK(BM_RecordFilterThreeConditions)->Unit(benchmark::kMillisecond);

// The search and the bare loop timed in turn, after ten warm-up runs of each. With edited, each
// side moves the instance before its search, so that the move weighs on both.
void BM_InstanceSearchBesideBareLoop(benchmark::State& state)
{
    constexpr int kWarmUps = 10;
    constexpr int kRounds = 101;
    const bool edited = state.range(0) != 0;
    Time_Line__* timeline = makeTimeline();
    const auto search = threeConditionSearch();
    std::vector<InstanceRecords_XB> rows = rowRecords(*timeline);
    const auto label = cf(kLabel);
    const auto front = CFRef<Timeline_XB*>::retain(Timeline_XB::f_timelineAtFront());
    Matches program, bare;
    SInt32 moves = 0;
    const auto programSide = [&] {
        if (edited)
            moveAnInstance(*timeline, moves);
        programSearch(*search, program);
    };
    const auto bareSide = [&] {
        if (edited) {
            moveAnInstance(*timeline, moves);
            rows[kRows / 2 - 1].remake(0, *timeline->Get_instance_struct_Handle(kRows / 2, 1));
        }
        bareSearch(rows, label.get(), front.get(), bare);
    };
    for (int i = 0; i < kWarmUps; ++i) {
        programSide();
        bareSide();
    }
    if (!sameInstances(program, bare))
        state.SkipWithError("the search did not list the instances the bare loop does");
    reportBesideBare(state, programSide, bareSide, kRounds);
    state.counters["found"] = static_cast<double>(bare.size());
    state.SetLabel("bare leaves out: the check that each row's kept records still stand, the timeline still open at each match");
    delete timeline;
}
BENCHMARK(BM_InstanceSearchBesideBareLoop)->ArgName("edited")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return runBenchmarksInProgram(argc, argv);
}
