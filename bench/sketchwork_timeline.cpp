// A drawing's timeline updating the current time over 2,000 objects (each shown in two spans),
// against a bare loop doing the same span test over plain arrays in the same run. The time steps
// over the content, so that objects keep appearing and disappearing.
#include "drawing/sketchwork/managing_timeline.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kObjects = 2000;

struct Span {
    double start;
    double duration;
};

// The two spans of object i.
std::vector<Span> spansOf(int i)
{
    const double first = (i * 7) % 500;
    return {{first, 3}, {first + 40, 10}};
}

double timeAt(std::int64_t step) { return static_cast<double>((step * 37) % 6000) / 10.0; }

void BM_ManagingTimelineUpdateCurrentTime(benchmark::State& state)
{
    NSAutoreleasePool pool;
    CFRef<ZBManagingTimeline*> timeline = CFRef<ZBManagingTimeline*>::adopt(new ZBManagingTimeline());
    std::vector<CFRef<ZBFramedObject*>> objects;
    CFRef<CFMutableArrayRef> events = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (int i = 0; i < kObjects; ++i) {
        objects.push_back(CFRef<ZBFramedObject*>::adopt(new ZBFramedObject()));
        CFRef<ZBManagingTimelineEvent*> event =
            CFRef<ZBManagingTimelineEvent*>::adopt(ZBManagingTimelineEvent::eventWithManagedObject(objects.back().get()));
        for (const Span& span : spansOf(i)) {
            CFRef<ZBTimelineInstance*> instance = CFRef<ZBTimelineInstance*>::adopt(
                ZBTimelineInstance::timelineInstanceWithID_startTime_duration(0, span.start, span.duration));
            event->addInstance(instance.get());
        }
        CFArrayAppendValue(events.get(), static_cast<const NSObject*>(event.get()));
    }
    timeline->addEvents(events.get());
    std::int64_t step = 0;
    for (auto _ : state)
        timeline->updateCurrentTime(timeAt(step++));
    benchmark::DoNotOptimize(objects.front()->isAnimatedVisible());
}
BENCHMARK(BM_ManagingTimelineUpdateCurrentTime)->Unit(benchmark::kMicrosecond);

void BM_BareSpanLoop(benchmark::State& state)
{
    std::vector<std::vector<Span>> spans;
    for (int i = 0; i < kObjects; ++i)
        spans.push_back(spansOf(i));
    std::vector<char> visible(kObjects, 1);
    std::int64_t step = 0;
    for (auto _ : state) {
        const double now = timeAt(step++);
        for (int i = 0; i < kObjects; ++i) {
            bool shown = false;
            for (const Span& span : spans[i])
                if ((span.start <= now && now < span.start + span.duration) || span.start + span.duration == now) {
                    shown = true;
                    break;
                }
            visible[i] = shown;
        }
        benchmark::DoNotOptimize(visible.data());
    }
}
BENCHMARK(BM_BareSpanLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
