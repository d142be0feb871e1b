// One observer (a document observing its buttons) starting and ending an observation of each of
// many objects, against a bare hash map keeping and dropping one entry per object.
#include "platform/appkit/services/key_value_observing.h"
#include "platform/cf/dictionary.h"

#include <benchmark/benchmark.h>

#include <unordered_map>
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

void BM_ObserveAndEndEach(benchmark::State& state)
{
    const auto observed = objects(state.range(0));
    Observer observer;
    for (auto _ : state) {
        for (const auto& object : observed)
            addObserver_forKeyPath_options_context(object.get(), &observer, CFSTR("name"), 0, nullptr);
        for (const auto& object : observed)
            removeObserver_forKeyPath(object.get(), &observer, CFSTR("name"));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ObserveAndEndEach)->RangeMultiplier(4)->Range(250, 4000)->Complexity();

void BM_BareMapKeepAndDropEach(benchmark::State& state)
{
    const auto observed = objects(state.range(0));
    for (auto _ : state) {
        std::unordered_map<const void*, std::vector<int>> kept;
        for (const auto& object : observed)
            kept[object.get()].push_back(0);
        for (const auto& object : observed)
            kept.erase(object.get());
        benchmark::DoNotOptimize(kept);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BareMapKeepAndDropEach)->RangeMultiplier(4)->Range(250, 4000)->Complexity();

}  // namespace
