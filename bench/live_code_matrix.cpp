// The live code matrix after one coded instance on a timeline of 100,000 instances (20 rows of
// 5,000, two of 20 labels each): the matrices signalled and the idle step that recounts and redraws
// the matrix window (offscreen), all on the main thread; the instance itself is added untimed. The
// reference does the same by hand: the coded row counted again from its instances' label texts,
// the column totals summed, and that row and the totals drawn with one bare QPainter; and, apart,
// a bare loop that counts every cell of the same table over plain vectors.
#include "analysis/matrix/live_code_matrix.h"
#include "analysis/matrix/live_code_signals.h"
#include "model/timeline/labels.h"
#include "model/timeline/time_line.h"
#include "platform/appkit/views/window.h"
#include "ui/windows/window_registry.h"

#include "program_main.h"

#include <benchmark/benchmark.h>

#include <QFont>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <string_view>
#include <unordered_map>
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
    std::vector<std::string> texts;   // the label texts, kLabelsPerInstance per instance

    Fixture()
    {
        window = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled);
        WINDOW_LIST_PRV__Add_Window(window, 6, &timeline, 6);
        timeline.set_ns_window(window);
        timeline.set_window_ref(window->windowRef_());
        timeline.set_suppress_change_notices(1);
        timeline.AddNRows(kRows);
        for (SInt32 r = 1; r <= kRows; ++r) {
            timeline.Set_Row_Name_cf(r, text("Row " + std::to_string(r)).get(), 1);
            for (int j = 0; j < kPerRow; ++j) {
                const SInt32 n = timeline.Add_Instance(r, j * 10.0, j * 10.0 + 5, 0, 0);
                for (int l = 0; l < kLabelsPerInstance; ++l) {
                    const int k = (j + r + l * 7) % kLabels;
                    addLabel(*timeline.Get_instance_struct_Handle(r, n), k);
                    labels.push_back(k);
                    texts.push_back("Label " + std::to_string(k));
                }
                row.push_back(r - 1);
            }
        }
        timeline.set_suppress_change_notices(0);
        matrix_window = Create_Live_Code_Matrix(timeline.window_ref(), 3);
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
        f.timeline.set_suppress_change_notices(1);
        const SInt32 n = f.timeline.Add_Instance(r, kPerRow * 10.0 + 1, kPerRow * 10.0 + 4, 0, 0);
        addLabel(*f.timeline.Get_instance_struct_Handle(r, n), 3);
        f.timeline.Get_Handle_to_row_struct(r)->changed();
        f.timeline.set_suppress_change_notices(0);
        state.ResumeTiming();
        SIGNAL__Live_Code_Matricies_update__and__Spreadsheet_Execute(0);
        Update_First___Live_Code_Matrix___or___Matrix_Organiser___that_needs_it();
        state.PauseTiming();
        f.timeline.set_suppress_change_notices(1);
        f.timeline.Remove_Instance(r, n);
        f.timeline.DeleteFromMemoryOutOfRangeInstancesFromTheEndOfEachRow(0);
        f.timeline.set_suppress_change_notices(0);
        SIGNAL__Live_Code_Matricies_update__and__Spreadsheet_Execute(0);
        Update_First___Live_Code_Matrix___or___Matrix_Organiser___that_needs_it();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LiveCodeMatrixAfterOneCodedInstance)->Unit(benchmark::kMillisecond);

// The coded row's cells from its instances' label texts (each text once per instance), as a row's
// tally counts them; the coded instance carries "Label 3".
std::vector<SInt32> rowCells(const Fixture& f, std::size_t row, const Live_Code_Matrix_class__& lcm, bool coded)
{
    std::unordered_map<std::string_view, SInt32> counts;
    for (std::size_t i = row * kPerRow; i < (row + 1) * kPerRow; ++i)
        for (int l = 0; l < kLabelsPerInstance; ++l) {
            const std::string& label = f.texts[i * kLabelsPerInstance + std::size_t(l)];
            if (l == 0 || label != f.texts[i * kLabelsPerInstance])
                ++counts[label];
        }
    if (coded)
        ++counts["Label 3"];
    std::vector<SInt32> cells;
    for (const LCM_column_header_cl__& column : lcm.columns) {
        const auto found = counts.find(column.qualifiers.empty() ? std::string_view() : column.qualifiers[0].text);
        cells.push_back(found == counts.end() ? 0 : found->second);
    }
    return cells;
}

void BM_BareLoopSameRecountAndDraw(benchmark::State& state)
{
    Fixture& f = fixture();
    const Live_Code_Matrix_class__& lcm = *Live_Code_Matrix_class__::of(f.matrix_window);
    const std::size_t r = 6;   // the coded row
    std::vector<std::vector<SInt32>> table;
    std::vector<SInt32> rowTotals;
    for (std::size_t row = 0; row < std::size_t(kRows); ++row) {
        table.push_back(rowCells(f, row, lcm, false));
        rowTotals.push_back(kPerRow);
    }
    QImage image(std::max(1, lcm.overall_width), std::max(1, lcm.overall_height), QImage::Format_ARGB32_Premultiplied);
    QFont font;
    font.setPointSize(lcm.font_size);
    const int rh = std::max(1, lcm.row_height), left = lcm.row_name_width;
    const auto drawBand = [&](QPainter& painter, int top, const QString& name, const std::vector<SInt32>& cells, SInt32 total) {
        painter.fillRect(0, top, image.width(), rh, Qt::white);
        painter.drawText(2, top + rh - 3, name);
        int x = left;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const int width = lcm.columns[c].width;
            const QRect cell(x, top, width, rh);
            painter.fillRect(cell.right(), top, 1, rh, Qt::black);
            painter.fillRect(x, cell.bottom(), width, 1, Qt::black);
            painter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, QString::number(cells[c]));
            x += width;
        }
        painter.drawText(x + 2, top + rh - 3, QString::number(total));
    };
    bool coded = false;
    for (auto _ : state) {
        coded = !coded;   // coded, then removed again, as the program's pass does untimed
        table[r] = rowCells(f, r, lcm, coded);
        rowTotals[r] = kPerRow + (coded ? 1 : 0);
        std::vector<SInt32> columnTotals(lcm.columns.size(), 0);
        for (const std::vector<SInt32>& cells : table)
            std::transform(cells.begin(), cells.end(), columnTotals.begin(), columnTotals.begin(), std::plus<>());
        QPainter painter(&image);
        painter.setFont(font);
        const int rowsTop = lcm.top_offset + lcm.header_height;
        drawBand(painter, rowsTop + int(r) * rh, QStringLiteral("Row %1").arg(r + 1), table[r], rowTotals[r]);
        drawBand(painter, rowsTop + kRows * rh, QStringLiteral("Total"), columnTotals,
                 std::accumulate(rowTotals.begin(), rowTotals.end(), SInt32(0)));
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["columns"] = static_cast<double>(lcm.columns.size());
    state.counters["width"] = image.width();
    state.counters["height"] = image.height();
}
BENCHMARK(BM_BareLoopSameRecountAndDraw)->Unit(benchmark::kMillisecond);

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
