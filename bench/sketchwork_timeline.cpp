// A drawing's timeline updating the current time over many objects (each shown in two spans),
// against a bare loop doing the same span test over plain arrays and setting each object's
// visibility. The time steps over the content, so that objects keep appearing and disappearing.
// 2,000 objects is the size of a busy drawing; the series around it is also timed beside its bare
// loop in the same run (x_bare).
#include "beside_bare.h"

#include "drawing/sketchwork/managing_timeline.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct Span {
    double start;
    double duration;
};

// The two spans of object i.
std::vector<Span> spansOf(std::int64_t i)
{
    const double first = static_cast<double>((i * 7) % 500);
    return {{first, 3}, {first + 40, 10}};
}

double timeAt(std::int64_t step) { return static_cast<double>((step * 37) % 6000) / 10.0; }

// A managing timeline with one event per object.
struct Timed {
    explicit Timed(std::int64_t count)
    {
        CFRef<CFMutableArrayRef> events = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        for (std::int64_t i = 0; i < count; ++i) {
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
    }
    void update() { timeline->updateCurrentTime(timeAt(step++)); }

    CFRef<ZBManagingTimeline*> timeline = CFRef<ZBManagingTimeline*>::adopt(new ZBManagingTimeline());
    std::vector<CFRef<ZBFramedObject*>> objects;
    std::int64_t step = 0;
};

// The same spans in plain arrays, and each object's visibility.
struct Bare {
    explicit Bare(std::int64_t count) : visible(static_cast<std::size_t>(count), 1)
    {
        for (std::int64_t i = 0; i < count; ++i)
            spans.push_back(spansOf(i));
    }
    void update()
    {
        const double now = timeAt(step++);
        for (std::size_t i = 0; i < spans.size(); ++i) {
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

    std::vector<std::vector<Span>> spans;
    std::vector<char> visible;
    std::int64_t step = 0;
};

void sizes(benchmark::internal::Benchmark* benchmark)
{
    for (std::int64_t size : {500, 1000, 2000, 4000})
        benchmark->Arg(size);
}

void BM_ManagingTimelineUpdateCurrentTime(benchmark::State& state)
{
    NSAutoreleasePool pool;
    Timed timed(state.range(0));
    for (auto _ : state)
        timed.update();
    benchmark::DoNotOptimize(timed.objects.front()->isAnimatedVisible());
}
BENCHMARK(BM_ManagingTimelineUpdateCurrentTime)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_BareSpanLoop(benchmark::State& state)
{
    Bare bare(state.range(0));
    for (auto _ : state)
        bare.update();
}
BENCHMARK(BM_BareSpanLoop)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_ManagingTimelineBesideBare(benchmark::State& state)
{
    NSAutoreleasePool pool;
    Timed timed(state.range(0));
    Bare bare(state.range(0));
    reportBesideBare(state, [&] { timed.update(); }, [&] { bare.update(); });
}
BENCHMARK(BM_ManagingTimelineBesideBare)->Apply(sizes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
