// The recount of a matrix of 200 label columns and 50 rows over a timeline of 100,000 and of
// 1,000,000 instances (2,000 or 20,000 per row, 4 distinct labels each from 200 labels in 10
// groups), against a bare loop that counts the same cells over plain vectors. The recount is timed
// in its two parts: compiling the columns, rows and selection on the main thread, and the count
// that the worker runs. Taking the snapshot of the timeline happens only after it changed (on the
// main thread), and is timed apart: after an edit of one row, and read whole. The bare loop shares
// the rows out among as many threads as the recount does, and marks each counted instance as the
// recount does.
#include "analysis/matrix/count_rule.h"
#include "analysis/matrix/matrix_view.h"
#include "model/timeline/time_line.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr SInt32 kRows = 50;
constexpr int kLabels = 200;
constexpr int kLabelsPerInstance = 4;

CFRef<CFStringRef> text(const std::string& s) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(s)); }

CFRef<CFMutableArrayRef> labelPath(int k)
{
    auto path = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    CFArrayAppendValue(path.get(), text("Label " + std::to_string(k)).get());
    CFArrayAppendValue(path.get(), text("Group " + std::to_string(k / 20)).get());
    return path;
}

struct Fixture {
    Time_Line__ timeline;
    MATRIX__View matrix;
    std::shared_ptr<const matrix::FlatTimeline> flat;
    // The same instances as plain vectors for the bare loop.
    std::vector<SInt32> row;
    std::vector<double> start, end;
    std::vector<int> labels;   // kLabelsPerInstance per instance
    std::vector<std::size_t> row_starts;   // per row its first instance, then the end

    explicit Fixture(int perRow)
    {
        NSAutoreleasePool pool;
        std::mt19937 random(11);
        // Every label of a path holds the one array of that path: a million instances stay small.
        std::vector<CFRef<CFMutableArrayRef>> paths;
        for (int k = 0; k < kLabels; ++k)
            paths.push_back(labelPath(k));
        timeline.set_suppress_change_notices(1);
        timeline.AddNRows(kRows);
        for (SInt32 r = 1; r <= kRows; ++r) {
            row_starts.push_back(row.size());
            const auto name = text("Row " + std::to_string(r));
            timeline.Set_Row_Name_cf(r, name.get(), 1);
            matrix.add_row(name.get(), nullptr);
            for (int j = 0; j < perRow; ++j) {
                const SInt32 n = timeline.Add_Instance(r, j * 10.0, j * 10.0 + 5, 0, 0);
                const int first = static_cast<int>(random() % kLabels);
                for (int l = 0; l < kLabelsPerInstance; ++l) {
                    const int k = (first + l * 37) % kLabels;   // distinct within the instance
                    auto label = std::make_unique<xLabels_class__>();
                    label->label_type = 1;
                    label->c_LABELS_mut_array = paths[std::size_t(k)];
                    timeline.Get_instance_struct_Handle(r, n)->labels.push_back(std::move(label));
                    labels.push_back(k);
                }
                row.push_back(r - 1);
                start.push_back(j * 10.0);
                end.push_back(j * 10.0 + 5);
            }
        }
        row_starts.push_back(row.size());
        for (int k = 0; k < kLabels; ++k)
            matrix.add_column_with_label(labelPath(k).get());
        flat = std::make_shared<const matrix::FlatTimeline>(matrix::flattenTimeline(timeline, nullptr));
    }
};

Fixture& fixture(const benchmark::State& state)
{
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    auto& f = fixtures[static_cast<int>(state.range(0))];
    if (!f)
        f = std::make_unique<Fixture>(static_cast<int>(state.range(0)));
    return *f;
}

// 100,000 and 1,000,000 instances.
void sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond);
}

matrix::CountInput compiled(Fixture& f)
{
    matrix::CountInput input;
    input.timeline = f.flat;
    matrix::compileColumns(input, f.matrix.columns.get());
    matrix::compileRows(input, f.matrix.rows.get());
    matrix::compileMarks(input, f.matrix.select.entries());
    input.start = 0;
    input.end = 1e9;
    return input;
}

void BM_MatrixRecount(benchmark::State& state)
{
    Fixture& f = fixture(state);
    for (auto _ : state) {
        const matrix::CountInput input = compiled(f);
        benchmark::DoNotOptimize(matrix::countMatrix(input));
    }
}
BENCHMARK(BM_MatrixRecount)->Apply(sizes);

void BM_MatrixRecountCompileOnMainThread(benchmark::State& state)
{
    Fixture& f = fixture(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(compiled(f));
}
BENCHMARK(BM_MatrixRecountCompileOnMainThread)->Apply(sizes);

void BM_MatrixRecountWorkerCount(benchmark::State& state)
{
    Fixture& f = fixture(state);
    const matrix::CountInput input = compiled(f);
    for (auto _ : state)
        benchmark::DoNotOptimize(matrix::countMatrix(input));
    state.counters["threads"] = static_cast<double>(matrix::countingThreads(*f.flat));
}
BENCHMARK(BM_MatrixRecountWorkerCount)->Apply(sizes);

// The same cells counted directly: each instance in the range adds 1 to the cell of each label and
// is marked counted; the rows are taken one at a time by each of the recount's threads, whose
// cells are added together at the end.
void BM_BareLoopSameCounting(benchmark::State& state)
{
    Fixture& f = fixture(state);
    const std::size_t threads = matrix::countingThreads(*f.flat);
    for (auto _ : state) {
        std::vector<std::uint8_t> counted(f.row.size(), 0);
        std::atomic<std::size_t> next{0};
        const auto countRows = [&] {
            std::pair<std::vector<SInt32>, std::vector<SInt32>> cells{std::vector<SInt32>(std::size_t(kLabels) * kRows, 0),
                                                                      std::vector<SInt32>(kRows, 0)};
            auto& [values, totals] = cells;
            for (std::size_t r; (r = next++) < std::size_t(kRows);)
                for (std::size_t i = f.row_starts[r]; i < f.row_starts[r + 1]; ++i) {
                    if (!(f.end[i] > 0 && f.start[i] < 1e9))
                        continue;
                    ++totals[r];
                    for (int l = 0; l < kLabelsPerInstance; ++l)
                        ++values[std::size_t(f.labels[i * kLabelsPerInstance + l]) * kRows + r];
                    counted[i] = 1;
                }
            return cells;
        };
        std::vector<std::future<std::pair<std::vector<SInt32>, std::vector<SInt32>>>> others;
        for (std::size_t k = 1; k < threads; ++k)
            others.push_back(std::async(std::launch::async, countRows));
        auto [values, totals] = countRows();
        for (auto& other : others) {
            const auto [moreValues, moreTotals] = other.get();
            std::transform(moreValues.begin(), moreValues.end(), values.begin(), values.begin(), std::plus<>());
            std::transform(moreTotals.begin(), moreTotals.end(), totals.begin(), totals.begin(), std::plus<>());
        }
        benchmark::DoNotOptimize(values.data());
        benchmark::DoNotOptimize(totals.data());
        benchmark::DoNotOptimize(counted.data());
    }
    state.counters["threads"] = static_cast<double>(threads);
}
BENCHMARK(BM_BareLoopSameCounting)->Apply(sizes);

// After an edit of one row (an instance's end moved): the snapshot of the live timeline that the
// following counts read, as a matrix takes it on the main thread.
void BM_MatrixSnapshotAfterEdit(benchmark::State& state)
{
    Fixture& f = fixture(state);
    matrix::TimelineSnapshots snapshots;
    snapshots.take(f.timeline);
    double end = 5;
    for (auto _ : state) {
        end = end == 5 ? 6 : 5;
        f.timeline.Set_Instance_Times(25, 1, 0, end, 1);
        benchmark::DoNotOptimize(snapshots.take(f.timeline));
    }
    state.counters["rows_read"] = static_cast<double>(snapshots.rows_read());
}
BENCHMARK(BM_MatrixSnapshotAfterEdit)->Apply(sizes);

// The snapshot read whole, as after an edit that does not say which rows it changed.
void BM_MatrixSnapshotReadWhole(benchmark::State& state)
{
    Fixture& f = fixture(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(matrix::flattenTimeline(f.timeline, nullptr));
}
BENCHMARK(BM_MatrixSnapshotReadWhole)->Apply(sizes);

}  // namespace

