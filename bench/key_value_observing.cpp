// One observer (a document observing its buttons) starting and ending an observation of each of
// many objects, against a bare hash map keeping and dropping one entry per object that holds the
// observer and the key path, as the observation does. Each size of the series is also timed beside
// its bare loop in the same run (x_bare).
#include "beside_bare.h"

#include "platform/appkit/services/key_value_observing.h"
#include "platform/cf/dictionary.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

class Observer final : public NSKeyValueObserver {
public:
    void observeValueForKeyPath_ofObject_change_context(CFStringRef, NSObject*, CFDictionaryRef, void*) override {}
};

std::vector<CFRef<CFMutableDictionaryRef>> objects(std::int64_t count)
{
    std::vector<CFRef<CFMutableDictionaryRef>> made;
    for (std::int64_t i = 0; i < count; ++i)
        made.push_back(CFRef<CFMutableDictionaryRef>::adopt(
            CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks)));
    return made;
}

void observeAndEndEach(const std::vector<CFRef<CFMutableDictionaryRef>>& observed, Observer& observer)
{
    for (const auto& object : observed)
        addObserver_forKeyPath_options_context(object.get(), &observer, CFSTR("name"), 0, nullptr);
    for (const auto& object : observed)
        removeObserver_forKeyPath(object.get(), &observer, CFSTR("name"));
}

// Per object, its observers with the key paths they observe (the key path kept, as a copy of a
// constant string is). The table lives on from run to run, as the registry's does.
using Kept = std::unordered_map<const void*, std::vector<std::pair<const void*, CFRef<CFStringRef>>>>;

void keepAndDropEach(const std::vector<CFRef<CFMutableDictionaryRef>>& observed, const Observer& observer, Kept& kept)
{
    for (const auto& object : observed)
        kept[object.get()].emplace_back(&observer, CFRef<CFStringRef>::retain(CFSTR("name")));
    for (const auto& object : observed) {
        const auto found = kept.find(object.get());
        auto& list = found->second;
        const auto match = std::find_if(list.rbegin(), list.rend(), [&](const auto& entry) {
            return entry.first == &observer && CFEqual(entry.second.get(), CFSTR("name"));
        });
        list.erase(std::next(match).base());
        if (list.empty())
            kept.erase(found);
    }
    benchmark::DoNotOptimize(kept);
}

constexpr std::int64_t kSizes[] = {1000, 2000, 4000, 8000};

void sizes(benchmark::internal::Benchmark* benchmark)
{
    for (std::int64_t size : kSizes)
        benchmark->Arg(size);
}

void BM_ObserveAndEndEach(benchmark::State& state)
{
    const auto observed = objects(state.range(0));
    Observer observer;
    for (auto _ : state)
        observeAndEndEach(observed, observer);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ObserveAndEndEach)->Apply(sizes)->Complexity();

void BM_BareMapKeepAndDropEach(benchmark::State& state)
{
    const auto observed = objects(state.range(0));
    const Observer observer;
    Kept kept;
    for (auto _ : state)
        keepAndDropEach(observed, observer, kept);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BareMapKeepAndDropEach)->Apply(sizes)->Complexity();

void BM_ObserveAndEndEachBesideBare(benchmark::State& state)
{
    const auto observed = objects(state.range(0));
    Observer observer;
    Kept kept;
    reportBesideBare(state, [&] { observeAndEndEach(observed, observer); }, [&] { keepAndDropEach(observed, observer, kept); });
}
BENCHMARK(BM_ObserveAndEndEachBesideBare)->Apply(sizes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
