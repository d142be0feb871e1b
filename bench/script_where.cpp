// A WHERE filter of a button script over 100,000 instances (10 rows of 10,000, two labels each from
// 50 labels in 5 groups): the instances of one label that start after a time, counted, against a
// bare loop doing the same test on the same instance records. The script is parsed once (its tree
// is kept between runs, as in the program); each iteration is one execution. Run with
// QUILL_RESOURCES pointing at the resources folder when the program's own is not beside it.
#include "scripting/script_run.h"
#include "platform/cf/string.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 10;
constexpr int kPerRow = 10'000;
constexpr int kLabels = 50;
constexpr double kAfter = 50'000;

std::u16string u16(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

std::shared_ptr<const KQScriptTimeline> snapshot()
{
    KQScriptTimeline timeline;
    timeline.title = u"Match";
    timeline.end_time = kPerRow * 10.0 + 10;
    for (int r = 0; r < kRows; ++r) {
        KQScriptRow row;
        row.name = u16("Row " + std::to_string(r));
        for (int j = 0; j < kPerRow; ++j) {
            const int first = (j * 7 + r) % kLabels;
            const int second = (first + 13) % kLabels;
            row.instances.push_back({u16(std::to_string(r * kPerRow + j)), j * 10.0 + r * 0.5, j * 10.0 + r * 0.5 + 5,
                                     {{u16("Label " + std::to_string(first)), u16("Group " + std::to_string(first / 10))},
                                      {u16("Label " + std::to_string(second)), u16("Group " + std::to_string(second / 10))}}});
        }
        timeline.rows.push_back(std::move(row));
    }
    return makeScriptTimeline(std::move(timeline));
}

const std::shared_ptr<const KQScriptTimeline>& fixture()
{
    static const auto made = snapshot();
    return made;
}

// Executes the script once per iteration over the fixture.
void executeEachIteration(benchmark::State& state, CFStringRef script)
{
    auto record = CFRef<script_data_threads_WX*>::adopt(script_data_threads_WX::init());
    record->setScript_code(script);
    for (auto _ : state) {
        record->set_values_and_copy();
        record->setTimelines({fixture()});
        record->executeScript();
        if (!record->result_number()) {
            state.SkipWithError("the script did not run (is QUILL_RESOURCES set?)");
            break;
        }
        benchmark::DoNotOptimize(*record->result_number());
    }
}

void BM_ScriptWhereFilter(benchmark::State& state)
{
    executeEachIteration(state, CFSTR("SHOW COUNT (\"Label 7\" WHERE START TIME > 50000)"));
}
BENCHMARK(BM_ScriptWhereFilter)->Unit(benchmark::kMillisecond);

// Every instance through the filter: the set of all instances, then the time test.
void BM_ScriptWhereOverAllInstances(benchmark::State& state)
{
    executeEachIteration(state, CFSTR("SHOW COUNT (INSTANCES WHERE START TIME > 50000)"));
}
BENCHMARK(BM_ScriptWhereOverAllInstances)->Unit(benchmark::kMillisecond);

void BM_BareLoopTimeTest(benchmark::State& state)
{
    const KQScriptTimeline& timeline = *fixture();
    for (auto _ : state) {
        long count = 0;
        for (const KQScriptRow& row : timeline.rows)
            for (const KQScriptInstance& instance : row.instances)
                count += instance.start_time > kAfter;
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_BareLoopTimeTest)->Unit(benchmark::kMillisecond);

void BM_BareLoopSameTest(benchmark::State& state)
{
    const KQScriptTimeline& timeline = *fixture();
    const std::u16string label = u"Label 7";
    for (auto _ : state) {
        long count = 0;
        for (const KQScriptRow& row : timeline.rows)
            for (const KQScriptInstance& instance : row.instances) {
                bool carries = false;
                for (const auto& path : instance.labels)
                    carries = carries || path.front() == label;
                count += carries && instance.start_time > kAfter;
            }
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_BareLoopSameTest)->Unit(benchmark::kMillisecond);

}  // namespace
