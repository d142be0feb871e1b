// The timeline model at the size of a long season's timeline: 50 rows and up to 100,000
// instances with 3 labels each, built as a file reader builds them (change notices held back),
// then sorted and merged row by row, counted, searched by unique id (beside a bare loop that looks the
// same ids up in a std::unordered_map of each id to its record, in the same order, and a floor that
// reads only a compact table of the ids and their places) and closed. Each runs at
// 12,500, 25,000, 50,000 and 100,000 instances; s_per_instance is the time per instance at each
// size, and the series printed at the end gives each size's CPU time over the smallest one's:
// linear work grows about x8 from 12,500 to 100,000 instances. Each size runs three times, the
// runs of all sizes interleaved, and the fastest run counts, as the machine is shared.
#include "model/timeline/time_line.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <unordered_map>
#include <vector>

namespace {

constexpr SInt32 kRows = 50;
constexpr int kLabelsPerInstance = 3;
constexpr double kSecondsPerInstanceInARow = 10.0;

// From 12,500 to 100,000 instances, each size twice the one before.
void sizes(benchmark::internal::Benchmark* b)
{
    for (const int n : {12'500, 25'000, 50'000, 100'000})
        b->Arg(n);
    b->Unit(benchmark::kMillisecond)->Repetitions(3);
}

// The sizes' complexity and the time per instance.
void perInstance(benchmark::State& state)
{
    state.SetComplexityN(state.range(0));
    state.counters["s_per_instance"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                          benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::unique_ptr<xLabels_class__> makeLabel(CFStringRef name, CFStringRef group)
{
    auto label = std::make_unique<xLabels_class__>();
    label->label_type = 1;
    label->c_label_cfMut = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, name));
    label->c_LABELS_mut_array =
        CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (CFStringRef element : {name, group}) {
        const auto copy = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, element));
        CFArrayAppendValue(label->c_LABELS_mut_array.get(), copy.get());
    }
    return label;
}

// A timeline of kRows rows and n instances spread evenly over the rows, each row about one
// instance every 10 s, lasting 2 to 15 s (so neighbours often overlap), each with 3 labels
// and a unique id.
std::unique_ptr<Time_Line__> build(int n)
{
    static const std::vector<CFRef<CFStringRef>> names = [] {
        std::vector<CFRef<CFStringRef>> made;
        for (const char* text : {"Forehand", "Backhand", "Won", "Lost", "Player 7", "Player 9", "Net"})
            made.push_back(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)));
        return made;
    }();
    std::mt19937 random(7);
    const double duration = n / kRows * kSecondsPerInstanceInARow;
    std::uniform_real_distribution<double> start(0, duration);
    std::uniform_real_distribution<double> length(2, 15);
    std::uniform_int_distribution<std::size_t> pick(0, names.size() - 1);

    NSAutoreleasePool pool;
    auto timeline = std::make_unique<Time_Line__>();
    timeline->set_suppress_change_notices(1);
    timeline->AddNRows(kRows);
    for (int i = 0; i < n; ++i) {
        const SInt32 row = i % kRows + 1;
        const double s = start(random);
        const SInt32 instance = timeline->Add_Instance(row, s, s + length(random), 0, 0);
        instance_STRUCT* record = timeline->Get_instance_struct_Handle(row, instance);
        for (int l = 0; l < kLabelsPerInstance; ++l)
            record->labels.push_back(makeLabel(names[pick(random)].get(), names[pick(random)].get()));
        timeline->Set_Instance_Unique_ID_if_0(row, instance);
    }
    return timeline;
}

void BM_Build(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(build(static_cast<int>(state.range(0))));
    perInstance(state);
}
BENCHMARK(BM_Build)->Apply(sizes);

void BM_SortAndMergeEveryRow(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto timeline = build(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        timeline->Completely_Sort_out_All_instances_with_Rationalisation(1);
        benchmark::DoNotOptimize(timeline->count_number_of_VISIBLE_instances_in_timeline());
        state.PauseTiming();
        timeline.reset();
        state.ResumeTiming();
    }
    perInstance(state);
}
BENCHMARK(BM_SortAndMergeEveryRow)->Apply(sizes);

void BM_Count(benchmark::State& state)
{
    auto timeline = build(static_cast<int>(state.range(0)));
    timeline->Completely_Sort_out_All_instances_with_Rationalisation(1);
    for (auto _ : state) {
        SInt32 total = timeline->count_number_of_VISIBLE_instances_in_timeline();
        total += timeline->Get_Number_Of_Selected_Instances();
        for (SInt32 row = 1; row <= kRows; ++row)
            total += timeline->XLABELS__Count_number_of_visible_labels_in_Row(row) +
                     timeline->Get_Number_of_VISIBLE_and_VALID_Instances_In_row(row);
        benchmark::DoNotOptimize(total);
    }
    perInstance(state);
}
BENCHMARK(BM_Count)->Apply(sizes);

// Each instance's id and record, in row order: the order the search takes them in.
struct IdsInRowOrder {
    std::vector<std::basic_string<unsigned char>> ids;
    std::vector<const instance_STRUCT*> records;
};

IdsInRowOrder idsInRowOrder(const Time_Line__& timeline)
{
    IdsInRowOrder found;
    for (SInt32 row = 1; row <= kRows; ++row) {
        for (SInt32 n = 1; n <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++n) {
            Str255 id;
            timeline.Get_Instance_Unique_ID(row, n, id);
            found.ids.emplace_back(id, id + id[0] + 1);
            found.records.push_back(timeline.Get_instance_struct_Handle(row, n));
        }
    }
    return found;
}

// A length-prefixed id's bytes.
std::string_view textOf(const std::basic_string<unsigned char>& id)
{
    return {reinterpret_cast<const char*>(id.data()) + 1, id[0]};
}

// Every instance found once by its id.
void BM_FindEveryInstanceByUniqueID(benchmark::State& state)
{
    auto timeline = build(static_cast<int>(state.range(0)));
    timeline->Completely_Sort_out_All_instances_with_Rationalisation(1);
    const IdsInRowOrder all = idsInRowOrder(*timeline);
    for (auto _ : state) {
        for (const auto& id : all.ids) {
            SInt32 row = 0;
            SInt32 instance = 0;
            timeline->Find_Instance_with_Unique_ID(id.data(), row, instance);
            benchmark::DoNotOptimize(instance);
        }
    }
    perInstance(state);
}
BENCHMARK(BM_FindEveryInstanceByUniqueID)->Apply(sizes);

// The search's bare loop: each id looked up in a std::unordered_map of the ids to their records,
// and the record found read, in the same order. A lookup reads a bucket and then the record it
// names, both at random places, so it too grows as they leave the caches.
void BM_FindEveryInstanceByUniqueID_Bare(benchmark::State& state)
{
    auto timeline = build(static_cast<int>(state.range(0)));
    timeline->Completely_Sort_out_All_instances_with_Rationalisation(1);
    const IdsInRowOrder all = idsInRowOrder(*timeline);
    std::unordered_map<std::string_view, const instance_STRUCT*> byId;
    byId.reserve(all.ids.size());
    for (std::size_t i = 0; i < all.ids.size(); ++i)
        byId.emplace(textOf(all.ids[i]), all.records[i]);
    for (auto _ : state) {
        for (const auto& id : all.ids) {
            const auto found = byId.find(textOf(id));
            benchmark::DoNotOptimize(found->second->is_visible());
        }
    }
    perInstance(state);
}
BENCHMARK(BM_FindEveryInstanceByUniqueID_Bare)->Apply(sizes);

// The least any index of ids can do, to show what the machine's caches allow: each id's hash in a
// flat table of 8-byte entries at most half full, naming an entry of a dense array of 32 bytes that
// holds the id's bytes, row, slot and visibility, so that a find reads no record. Nothing keeps such
// copies true through edits; the timeline's own index reads the record instead.
class FloorIndex {
public:
    FloorIndex(const Time_Line__& timeline, const IdsInRowOrder& all)
    {
        std::size_t size = 1;
        while (size < 2 * all.ids.size())
            size *= 2;
        table_.assign(size, 0);
        mask_ = size - 1;
        places_.resize(all.ids.size());
        for (std::size_t i = 0; i < all.ids.size(); ++i) {
            Place& place = places_[i];
            const std::string_view id = textOf(all.ids[i]);
            if (id.size() >= sizeof(Key))
                throw std::length_error("an id longer than the floor index holds");
            SInt32 row = 0;
            timeline.Get_Instance_Position(all.records[i], row, place.slot);
            place.row = static_cast<std::uint16_t>(row);
            place.hash = hashOf(id);
            place.key = keyOf(id);
            place.visible = all.records[i]->is_visible();
            std::size_t at = place.hash & mask_;
            while (table_[at])
                at = (at + 1) & mask_;
            table_[at] = (std::uint64_t{place.hash} << 32) | (i + 1);
        }
    }

    // The first visible place holding the id, as Find_Instance_with_Unique_ID answers it.
    std::pair<SInt32, SInt32> find(std::string_view id) const
    {
        const std::uint32_t hash = hashOf(id);
        const Key key = keyOf(id);
        std::pair<SInt32, SInt32> found{0, 0};
        for (std::size_t at = hash & mask_; table_[at]; at = (at + 1) & mask_) {
            if (table_[at] >> 32 != hash)
                continue;
            const Place& place = places_[static_cast<std::uint32_t>(table_[at]) - 1];
            if (place.key == key && place.visible && (found.first == 0 || place.row < found.first))
                found = {place.row, place.slot};
        }
        return found;
    }

private:
    // The ids the clock makes have 20 digits and fit whole.
    using Key = std::array<char, 21>;
    struct Place {
        std::uint32_t hash;
        SInt32 slot;
        std::uint16_t row;
        bool visible;
        Key key;
    };
    static_assert(sizeof(Place) == 32);

    static std::uint32_t hashOf(std::string_view id) { return static_cast<std::uint32_t>(std::hash<std::string_view>{}(id)); }
    static Key keyOf(std::string_view id)
    {
        Key key{};
        std::copy_n(id.begin(), id.size(), key.begin() + 1);
        key[0] = static_cast<char>(id.size());
        return key;
    }

    std::vector<std::uint64_t> table_;   // the id's hash over the place's number + 1; 0: free
    std::size_t mask_ = 0;
    std::vector<Place> places_;
};

void BM_FindEveryInstanceByUniqueID_Floor(benchmark::State& state)
{
    auto timeline = build(static_cast<int>(state.range(0)));
    timeline->Completely_Sort_out_All_instances_with_Rationalisation(1);
    const IdsInRowOrder all = idsInRowOrder(*timeline);
    const FloorIndex index(*timeline, all);
    for (auto _ : state) {
        for (const auto& id : all.ids)
            benchmark::DoNotOptimize(index.find(textOf(id)));
    }
    perInstance(state);
}
BENCHMARK(BM_FindEveryInstanceByUniqueID_Floor)->Apply(sizes);

void BM_Close(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto timeline = build(static_cast<int>(state.range(0)));
        timeline->Completely_Sort_out_All_instances_with_Rationalisation(1);
        state.ResumeTiming();
        timeline.reset();
    }
    perInstance(state);
}
BENCHMARK(BM_Close)->Apply(sizes);

// The console report, then each benchmark's series: CPU seconds per instance at each size, the
// growth over the smallest size and, for a benchmark with a bare loop (its name and "_Bare"), the
// time over the bare loop's at that size (the fastest of repeated runs of a size counts).
class SeriesReporter : public benchmark::ConsoleReporter {
public:
    // In colour only on a terminal.
    SeriesReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
                continue;
            const double seconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
            auto& series = series_[run.run_name.function_name];
            const auto [at, added] = series.try_emplace(run.complexity_n, seconds);
            at->second = std::min(at->second, seconds);
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::ostream& out = GetOutputStream();
        out << "\nGrowth with the number of instances (CPU time; x: time over the smallest size's)\n";
        for (const auto& [name, series] : series_) {
            const auto& [smallest, base] = *series.begin();
            const auto bare = series_.find(name + "_Bare");
            out << name << '\n';
            for (const auto& [n, seconds] : series) {
                char line[160];
                int used = std::snprintf(line, sizeof line, "  %8lld instances  %.3e s_per_instance  x%5.2f for x%g instances",
                                         static_cast<long long>(n), seconds / static_cast<double>(n), seconds / base,
                                         static_cast<double>(n) / static_cast<double>(smallest));
                if (bare != series_.end() && bare->second.contains(n))
                    std::snprintf(line + used, sizeof line - used, "  x%.1f its bare loop", seconds / bare->second.at(n));
                out << line << '\n';
            }
        }
        out.flush();
    }

private:
    std::map<std::string, std::map<std::int64_t, double>> series_;
};

}  // namespace

// The repetitions of every size run in a shuffled order, so that a size's time over the smallest
// one's compares times taken in the same minutes of a shared machine, not a minute apart; a later
// --benchmark_enable_random_interleaving on the command line still decides.
int main(int argc, char** argv)
{
    std::vector<char*> arguments(argv, argv + argc);
    char interleaved[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleaved);
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    SeriesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
