// The find window's instance search over the front timeline of 100,000 instances (10 rows of
// 10,000, two labels each from 50 labels in 5 groups, lengths of 1 to 7 s) with a predicate of
// three conditions: a label name, a start time and a length. Each iteration is a whole search as
// the find window runs it: the records kept with the timeline checked against each row (made by the
// first search), the predicate evaluated, an object made for each match; and the same search after
// one instance of one row has moved, so that its record is made again. The reference is a
// bare loop doing the same three tests on plain records of the same instances.
#include "analysis/search/instance_records.h"
#include "analysis/search/instance_search.h"
#include "model/timeline/instance.h"
#include "platform/cf/number.h"
#include "platform/cf/predicate.h"

#include "front_timeline.h"
#include "program_main.h"

#include <benchmark/benchmark.h>


#include <string>
#include <vector>

namespace {

constexpr SInt32 kRows = 10;
constexpr SInt32 kPerRow = 10'000;
constexpr int kLabels = 50;
constexpr double kAfter = 50'000;
constexpr double kLongerThan = 3;
const std::string kLabel = "Label 7";

struct Record {
    double start;
    double end;
    std::vector<std::string> names;
};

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

std::vector<Record> plainRecords()
{
    std::vector<Record> records;
    for (SInt32 row = 1; row <= kRows; ++row)
        for (SInt32 n = 0; n < kPerRow; ++n) {
            const int first = firstLabel(row, n);
            records.push_back({startOf(row, n), startOf(row, n) + lengthOf(n),
                               {"Label " + std::to_string(first), "Label " + std::to_string((first + 13) % kLabels)}});
        }
    return records;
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

long bareCount(const std::vector<Record>& records)
{
    long count = 0;
    for (const Record& record : records) {
        bool carries = false;
        for (const std::string& name : record.names)
            carries = carries || name == kLabel;
        count += carries && record.start > kAfter && record.end - record.start > kLongerThan;
    }
    return count;
}

// With edited, the first instance of the middle row moves a second back or forth (untimed) before each
// search.
void BM_InstanceSearchThreeConditions(benchmark::State& state)
{
    const bool edited = state.range(0) != 0;
    Time_Line__* timeline = makeTimeline();
    auto search = CFRef<InstanceSearch_XB*>::adopt(InstanceSearch_XB::init());
    search->setP_searchSource(InstanceSearchSourceFrontTimeline);
    search->setP_ignoreCase(false);
    search->setP_ignoreWhitespace(false);
    search->setP_trimWhitespace(false);
    search->setP_useWildcards(false);
    search->setP_filter(threeConditions().get());
    const long expected = bareCount(plainRecords());
    SInt32 moves = 0;
    for (auto _ : state) {
        NSAutoreleasePool pool;
        if (edited) {
            state.PauseTiming();
            const double shift = moves++ % 2 ? -1 : 1;
            const instance_STRUCT* moved = timeline->Get_instance_struct_Handle(kRows / 2, 1);
            timeline->Set_Instance_Times(kRows / 2, 1, moved->start_time + shift, moved->end_time + shift, 0);
            state.ResumeTiming();
        }
        long found = 0;
        search->f_rewind();
        while (search->f_nextFoundObject())
            ++found;
        if (found != expected) {
            state.SkipWithError("the search did not match every instance the bare loop does");
            break;
        }
    }
    state.counters["found"] = static_cast<double>(expected);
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
    auto search = CFRef<InstanceSearch_XB*>::adopt(InstanceSearch_XB::init());
    search->setP_ignoreCase(false);
    search->setP_ignoreWhitespace(false);
    search->setP_trimWhitespace(false);
    search->setP_useWildcards(false);
    search->setP_filter(threeConditions().get());
    InstanceRecordFilter_XB filter(search->p_realFilter());
    const long expected = bareCount(plainRecords());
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

void BM_BareLoopThreeConditions(benchmark::State& state)
{
    const std::vector<Record> records = plainRecords();
    for (auto _ : state)
        benchmark::DoNotOptimize(bareCount(records));
}
BENCHMARK(BM_BareLoopThreeConditions)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return runBenchmarksInProgram(argc, argv);
}
