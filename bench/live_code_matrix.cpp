// The live code matrix after one coded instance on a timeline of 100,000 instances (20 rows of
// 5,000, two of 20 labels each): the matrices signalled and the idle step that recounts and redraws
// the matrix window (offscreen), all on the main thread; the instance itself is added untimed. The reference is a
// bare loop that counts every cell of the same table over plain vectors.
#include "analysis/matrix/live_code_matrix.h"
#include "analysis/matrix/live_code_signals.h"
#include "model/timeline/labels.h"
#include "model/timeline/time_line.h"
#include "platform/appkit/window.h"
#include "ui/window_registry.h"

#include "program_main.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr SInt32 kRows = 20;
constexpr int kPerRow = 5'000;
constexpr int kLabels = 20;
constexpr int kLabelsPerInstance = 2;

CFRef<CFStringRef> text(const std::string& s) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(s)); }

void addLabel(instance_STRUCT& instance, int k)
{
    const std::string name = "Label " + std::to_string(k);
    auto label = std::make_unique<xLabels_class__>();
    label->label_type = 1;
    label->c_label_Str = name;
    label->c_label_cfMut = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, text(name).get()));
    instance.labels.push_back(std::move(label));
}

struct Fixture {
    Time_Line__ timeline;
    NSWindow* window = nullptr;
    WindowRef matrix_window = nullptr;
    std::vector<SInt32> row;
    std::vector<int> labels;

    Fixture()
    {
        window = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled);
        WINDOW_LIST_PRV__Add_Window(window, 6, &timeline, 6);
        timeline.ns_window = window;
        timeline.window_ref = window->windowRef_();
        timeline.suppress_change_notices = 1;
        timeline.AddNRows(kRows);
        for (SInt32 r = 1; r <= kRows; ++r) {
            timeline.Set_Row_Name_cf(r, text("Row " + std::to_string(r)).get(), 1);
            for (int j = 0; j < kPerRow; ++j) {
                const SInt32 n = timeline.Add_Instance(r, j * 10.0, j * 10.0 + 5, 0, 0);
                for (int l = 0; l < kLabelsPerInstance; ++l) {
                    const int k = (j + r + l * 7) % kLabels;
                    addLabel(*timeline.Get_instance_struct_Handle(r, n), k);
                    labels.push_back(k);
                }
                row.push_back(r - 1);
            }
        }
        timeline.suppress_change_notices = 0;
        matrix_window = Create_Live_Code_Matrix(timeline.window_ref, 3);
    }
};

Fixture& fixture()
{
    static Fixture* f = new Fixture;
    return *f;
}

void BM_LiveCodeMatrixAfterOneCodedInstance(benchmark::State& state)
{
    Fixture& f = fixture();
    const SInt32 r = 7;
    for (auto _ : state) {
        state.PauseTiming();
        f.timeline.suppress_change_notices = 1;
        const SInt32 n = f.timeline.Add_Instance(r, kPerRow * 10.0 + 1, kPerRow * 10.0 + 4, 0, 0);
        addLabel(*f.timeline.Get_instance_struct_Handle(r, n), 3);
        f.timeline.Get_Handle_to_row_struct(r)->changed();
        f.timeline.suppress_change_notices = 0;
        state.ResumeTiming();
        SIGNAL__Live_Code_Matricies_update__and__Spreadsheet_Execute(0);
        Update_First___Live_Code_Matrix___or___Matrix_Organiser___that_needs_it();
        state.PauseTiming();
        f.timeline.suppress_change_notices = 1;
        f.timeline.Remove_Instance(r, n);
        f.timeline.DeleteFromMemoryOutOfRangeInstancesFromTheEndOfEachRow(0);
        f.timeline.suppress_change_notices = 0;
        SIGNAL__Live_Code_Matricies_update__and__Spreadsheet_Execute(0);
        Update_First___Live_Code_Matrix___or___Matrix_Organiser___that_needs_it();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LiveCodeMatrixAfterOneCodedInstance)->Unit(benchmark::kMillisecond);

// Every cell of the same table counted over plain vectors.
void BM_BareLoopSameCounting(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        std::vector<SInt32> cells(std::size_t(kRows) * kLabels, 0);
        std::vector<SInt32> totals(kRows, 0);
        for (std::size_t i = 0; i < f.row.size(); ++i) {
            ++totals[std::size_t(f.row[i])];
            for (int l = 0; l < kLabelsPerInstance; ++l)
                ++cells[std::size_t(f.row[i]) * kLabels + std::size_t(f.labels[i * kLabelsPerInstance + l])];
        }
        benchmark::DoNotOptimize(cells.data());
        benchmark::DoNotOptimize(totals.data());
    }
}
BENCHMARK(BM_BareLoopSameCounting)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return runBenchmarksInProgram(argc, argv);
}
