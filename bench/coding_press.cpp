// One press and release of a code button processed by the code coding target, on a timeline of
// 100,000 or 1,000,000 instances (50 rows of 2,000 or 20,000) in its timeline window of 1440 x 900: the coded row put on
// the timeline's undo, the instance added to its row, the rows that need it sorted and merged,
// the change announced once, and the coded row's strip redrawn from the notice. The reference is a
// bare loop doing the same work: a sorted insert into the coded row's std::vector of records, its
// end set at the release, and after each the row's strip of the same window drawn with QPainter
// (cleared, each instance in view boxed, filled and numbered). The parts of the step that cost most are measured alone too, and the same press and
// release through a button of a legacy code window, to compare with the code coding target.
#include "codewindow/code_coding_target.h"
#include "codewindow/legacy/code_input.h"
#include "codewindow/legacy/code_input_coding.h"
#include "codewindow/legacy/code_input_window.h"
#include "objects/older_timeline.h"
#include "platform/appkit/application.h"
#include "platform/cf/clock.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows/window.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/rows_on_screen.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/window_change_observer.h"
#include "ui/windows/window_registry.h"

#include "front_timeline.h"
#include "program_main.h"
#include "row_strip.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

constexpr int kWidth = 1440;
constexpr int kHeight = 900;
constexpr SInt32 kRows = 50;
constexpr double kViewSpan = 88;

// The timeline window with rows "Row 1" … "Row 50", each with perRow instances of 1 s every 2 s.
Time_Line__* makeTimeline(SInt32 perRow)
{
    NSWindow* host = nullptr;
    WindowRef window = Create_new_TIMELINE_Window(0, host);
    Time_Line__* timeline = Class_TiLi(window);
    SizeWindow(window, kWidth, kHeight, false);
    ShowWindow(window);
    timeline->AddNRows(kRows);
    timeline->Begin_Change();
    for (SInt32 row = 1; row <= kRows; ++row) {
        auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("Row %d"), int(row)));
        timeline->Set_Row_Name_cf(row, name.get(), 1);
        for (SInt32 n = 0; n < perRow; ++n)
            timeline->Add_Instance(row, 2.0 * n, 2.0 * n + 1, 0, 0);
    }
    timeline->End_Change();
    TIMELINE_WINDOW__redraw_changed_rows();
    return timeline;
}

CWButton* makeButton()
{
    CWButton* button = CWButton::init();
    button->setP_primaryName(CFSTR("Row 25"));
    return button;
}

MutableCodingEffects_XB* effects(CWButton* button, bool press)
{
    MutableCodingEffects_XB* made = MutableCodingEffects_XB::init();
    CWButtonSetAdd(press ? made->p_mutableActivatedCodeButtons() : made->p_mutableDeactivatedButtons(), button);
    CFAutorelease(made);
    return made;
}

// The n-th code: pressed between two instances of the row and released 5 ms later, with the view
// following the play-head and the changed rows redrawn after each; each round of the row codes a
// little later in the gaps, so that no code meets another.
template <typename Press>
void codeInTheNextGap(Time_Line__* timeline, SInt32 n, SInt32 perRow, Press press)
{
    NSAutoreleasePool pool;
    const double start = 2.0 * (n % perRow) + 1.02 + 0.01 * (n / perRow % 90);
    for (const bool down : {true, false}) {
        const double at = down ? start : start + 0.005;
        timeline->set_view_start(at);
        timeline->set_view_end(at + kViewSpan);
        press(down);
        TIMELINE_WINDOW__redraw_changed_rows();
    }
}

void BM_CodePressAndRelease(benchmark::State& state)
{
    const auto perRow = static_cast<SInt32>(state.range(0));
    Time_Line__* timeline = makeTimeline(perRow);
    FrontTimeline delegate(timeline);
    auto target = CFRef<CodeCodingTarget_XB*>::adopt(CodeCodingTarget_XB::init());
    target->setP_delegate(&delegate);
    target->setMergeOverlappingInstances(true);
    auto button = CFRef<CWButton*>::adopt(makeButton());
    SInt32 n = 0;
    for (auto _ : state)
        codeInTheNextGap(timeline, n++, perRow, [&](bool down) {
            target->f_processEffects_inGraph_atEventTime_afterTheFactButtons(effects(button.get(), down), nullptr,
                                                                             GetCurrentEventTime(), nullptr);
        });
    state.counters["instances"] = static_cast<double>(timeline->Get_Number_Of_Instances_In_row_Abs(25)) * kRows;
    delete timeline;
}
// The first press also gives the timeline its unique ids and first undo entry: measured over many.
BENCHMARK(BM_CodePressAndRelease)->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond)->MinTime(5);

// The same presses through a legacy code window's code button named after row 25, in code mode.
void BM_LegacyCodePressAndRelease(benchmark::State& state)
{
    const auto perRow = static_cast<SInt32>(state.range(0));
    Time_Line__* timeline = makeTimeline(perRow);
    Code_Input_class__* window = Create_New_Code_Input_Window(true);
    window->c_coding_mode = kCodingModeCode;
    const SInt32 number = window->Add_New_Code_Object();
    window->button(number)->setPrimaryName(CFSTR("Row 25"));
    // The coding clock reads the play-head again only once the clock has moved on.
    platform::FakeClock clock;
    platform::setClock(&clock);
    REAL_Time_for_CODING__Reset();
    SInt32 n = 0;
    for (auto _ : state)
        codeInTheNextGap(timeline, n++, perRow, [&](bool) {
            clock.advance(1);
            Handle_Click_or_Key_for_OBJECT_during_CODING_or_CAPTURING(*window, number, 0, 0);
        });
    platform::setClock(nullptr);
    state.counters["instances"] = static_cast<double>(timeline->Get_Number_Of_Instances_In_row_Abs(25)) * kRows;
    window->c_window_modified = 0;
    if (NSWindow* host = NSWindow::fromWindowRef(window->c_window))
        host->close();
    delete timeline;
}
BENCHMARK(BM_LegacyCodePressAndRelease)->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond)->MinTime(5);

// The costly parts of the step, alone: the coded row put on the timeline's undo (whole, and as a
// press remembers it), the look over
// every row for those to sort out (unchanged, and after an edit of one row), the coded row's strip
// redrawn.
void BM_StepPart(benchmark::State& state, void (*part)(Time_Line__* timeline))
{
    Time_Line__* timeline = makeTimeline(static_cast<SInt32>(state.range(0)));
    timeline->set_view_start(1000);
    timeline->set_view_end(1000 + kViewSpan);
    for (auto _ : state)
        part(timeline);
    delete timeline;
}
BENCHMARK_CAPTURE(BM_StepPart, RowUndo, [](Time_Line__* t) { t->UNDO__Remember_Single_Row(25, 0); })
    ->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond);
// What a press remembers instead: the row's colour, the row itself read only on undo.
BENCHMARK_CAPTURE(BM_StepPart, RowUndoBeforeAnInsert, [](Time_Line__* t) { t->UNDO__Remember_Single_Row_Before_Insert(25); })
    ->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StepPart, LookForRowsToSortOut,
                  [](Time_Line__* t) { t->Completely_Sort_out_All_instances_with_Rationalisation(0); })
    ->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond);
// As in a press: one row changed since the last look, the others found sorted out before.
BENCHMARK_CAPTURE(BM_StepPart, LookForRowsToSortOutAfterAnEdit,
                  [](Time_Line__* t) {
                      t->Set_Instance_Times(25, 1, 0, 1, 1);
                      t->Completely_Sort_out_All_instances_with_Rationalisation(0);
                  })
    ->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StepPart, SortOutOneRow, [](Time_Line__* t) { t->Sort_out_Row_with_Rationalisation(25, 0); })
    ->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StepPart, RowStripRedraw, [](Time_Line__* t) { Draw_Rows_on_Screen(*t, {25}); })
    ->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond);

struct Record {
    double start;
    double end;
    bool operator<(const Record& other) const { return start < other.start; }
};

RowStrip codedRowStrip(SInt32 perRow)
{
    Time_Line__* timeline = makeTimeline(perRow);
    timeline->set_view_start(0);
    timeline->set_view_end(kViewSpan);
    const RowStrip strip = rowStripOf(*timeline, 25, kWidth);
    delete timeline;
    return strip;
}

// A press adds an instance of no length to the coded row, kept sorted; its release gives it its
// end; after each the row's strip is redrawn over the view that follows the play-head.
void BM_BareSortedInsertAndFill(benchmark::State& state)
{
    const auto perRow = static_cast<SInt32>(state.range(0));
    const RowStrip strip = codedRowStrip(perRow);
    std::vector<std::vector<Record>> rows(kRows);
    for (std::vector<Record>& row : rows)
        for (SInt32 n = 0; n < perRow; ++n)
            row.push_back({2.0 * n, 2.0 * n + 1});
    std::vector<Record>& coded = rows[24];
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPointSizeF(10);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The first text drawn loads the fonts: once per process, not per press.
    drawRowStrip(painter, strip, coded, 0, 1);
    SInt32 n = 0;
    for (auto _ : state) {
        const double start = 2.0 * (n % perRow) + 1.02 + 0.01 * (n / perRow % 90);
        ++n;
        const auto added = coded.insert(std::upper_bound(coded.begin(), coded.end(), Record{start, start}), {start, start});
        drawRowStrip(painter, strip, coded, start, 1);
        added->end = start + 0.005;
        drawRowStrip(painter, strip, coded, start + 0.005, 1);
        benchmark::DoNotOptimize(coded.data());
    }
}
BENCHMARK(BM_BareSortedInsertAndFill)->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return runBenchmarksInProgram(argc, argv);
}
