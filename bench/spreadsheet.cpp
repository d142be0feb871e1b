// Spreadsheet windows at their sizes of use, each against a bare loop doing the same work in the
// same run:
// - opening a saved sheet of 20 columns by 1,500 rows (read, laid out, painted), its full repaint,
//   and a keystroke in a cell (relayout and repaint), against one bare QPainter drawing the same
//   visible cells, titles and numbers into an image of the window's size;
// - sorting 10,000 rows by a text column, against std::stable_sort of the same keys with the same
//   comparison, and against the same stable sort of the keys folded once (the folding timed);
// - filling a sorter from the 100,000 selected instances of a timeline (20 rows, 2 labels each),
//   against a bare loop building the same cell strings: the first fill against the first run on a
//   new timeline, fills again against runs again. A first fill measures its texts for the first
//   time in the program only when it is the program's first: run it alone with its bare loop, or
//   run the pairs of the two in which each runs alone in a new copy of this program.
#include "spreadsheet/package_saving.h"
#include "spreadsheet/sheet_fill.h"
#include "spreadsheet/spread_sheet.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/text/styled_text.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/base.h"
#include "platform/cf/compare_keys.h"
#include "platform/cf/string.h"
#include "model/timeline/instance.h"
#include "model/timeline/labels.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_registry.h"

#include "offscreen_main.h"
#include "run_alone.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr SInt32 kColumns = 20;
constexpr SInt32 kRows = 1'500;
constexpr SInt32 kSortRows = 10'000;
constexpr SInt32 kTimelineRows = 20;
constexpr SInt32 kInstancesPerRow = 5'000;
// Instances per row of a small fill (20 x 150 rows of 9 cells), beside the large one of
// kInstancesPerRow.
constexpr SInt32 kInstancesPerRowSmall = 150;
constexpr int kLabels = 40;
constexpr UInt8 kTyped = 'a';
constexpr UInt8 kBackspace = 8;

CFRef<CFStringRef> text(const std::string& s) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(s)); }

// Prompts answered at once, so that no message waits for a user.
class SilentPrompts : public platform::PromptService {
public:
    int runAlert(const platform::Alert&) override { return 0; }
};

SilentPrompts& silentPrompts()
{
    static SilentPrompts prompts;
    platform::setPrompts(&prompts);
    return prompts;
}

void closeSheet(WindowRef window)
{
    if (SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window))
        delete sheet;
}

// A hidden statistical sheet of plain columns and empty rows.
WindowRef emptySheet(SInt32 columns, SInt32 rows)
{
    WindowRef window = Create_New_MULTICELL_Window(0, 0, Rect{0, 0, 0, 0}, 1, 0, KQSpreadsheetType_Statistical, 1);
    SPREAD_SHEET_class__& sheet = *SPREAD_SHEET_class__::of(window);
    for (SInt32 c = 0; c < columns; ++c)
        sheet.Add_Column(0);
    for (SInt32 r = 0; r < rows; ++r)
        sheet.Add_Row_to_ALL_columns(1);
    return window;
}

// ---- Open, paint and type ----

// A cell's text: one to three words, every seventh cell two lines.
std::string cellText(SInt32 column, SInt32 row)
{
    std::string s = "Item " + std::to_string(row * 31 % 997) + " c" + std::to_string(column);
    if ((row + column) % 7 == 0)
        s += "\rsecond line " + std::to_string(row);
    return s;
}

// The package of the 20 x 1,500 sheet, written once.
const std::string& package()
{
    static const std::string path = [] {
        silentPrompts();
        const auto folder = std::filesystem::temp_directory_path() / "bench_spreadsheet.MCtxt";
        std::filesystem::remove_all(folder);
        WindowRef window = emptySheet(kColumns, kRows);
        SPREAD_SHEET_class__& sheet = *SPREAD_SHEET_class__::of(window);
        for (SInt32 c = 1; c <= kColumns; ++c) {
            sheet.Set_Column_Title(c, text("Column " + std::to_string(c)).get());
            for (SInt32 r = 1; r <= kRows; ++r)
                sheet.Set_Cell_To_CFString(c, r, text(cellText(c, r)).get());
        }
        if (SPREADSHEET__Write_Package(sheet, folder.string()) != 0)
            std::fprintf(stderr, "the sheet could not be written\n");
        closeSheet(window);
        return folder.string();
    }();
    return path;
}

WindowRef openPackage()
{
    WindowRef window = nullptr;
    Open_MULTI_CELL_Package(package(), &window);
    return window;
}

// The open sheet the paint and keystroke benchmarks share.
WindowRef& openSheetSlot()
{
    static WindowRef window = nullptr;
    return window;
}

// Closes the shared open sheet, so that its 30,000 text objects do not weigh on the later
// benchmarks.
void closeOpenSheet()
{
    closeSheet(std::exchange(openSheetSlot(), nullptr));
}

SPREAD_SHEET_class__* openSheet()
{
    WindowRef& window = openSheetSlot();
    if (!window)
        window = openPackage();
    return SPREAD_SHEET_class__::of(window);
}

void BM_OpenLayOutAndPaintSheet(benchmark::State& state)
{
    NSAutoreleasePool pool;
    package();
    for (auto _ : state) {
        WindowRef window = openPackage();
        if (!window) {
            state.SkipWithError("not opened");
            break;
        }
        QApplication::processEvents();
        state.PauseTiming();
        closeSheet(window);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["cells"] = kColumns * kRows;
}
BENCHMARK(BM_OpenLayOutAndPaintSheet)->Unit(benchmark::kMillisecond)->Iterations(5);

// The cells in view, with their rectangles and texts, as the paint shows them.
struct VisibleCell {
    QRect box;
    QString text;
};

struct VisiblePicture {
    QSize size;
    int row_number_width = 0;
    std::vector<VisibleCell> cells;
    std::vector<VisibleCell> titles;
    std::vector<VisibleCell> column_numbers;
    std::vector<VisibleCell> row_numbers;
};

QRect qrect(const Rect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

VisiblePicture visiblePicture(SPREAD_SHEET_class__& sheet)
{
    VisiblePicture picture;
    const Rect port = sheet.Get_Content_Display_Rect();
    picture.size = QSize(port.right + 16, port.bottom + 16);
    picture.row_number_width = sheet.c_Row_Number_Width;
    for (SInt32 c = 1; c <= sheet.c_nu_Columns; ++c) {
        const Rect number = sheet.Get_Column_Number_Rect(c);
        if (number.left >= port.right)
            continue;
        picture.column_numbers.push_back({qrect(number), QString::number(c)});
        const auto title = CFRef<CFStringRef>::adopt(sheet.Get_Column_Title(c));
        picture.titles.push_back({qrect(sheet.Get_Title_Rect(c, 0)), QString::fromStdString(CFStringToUTF8(title.get()))});
    }
    for (SInt32 r = 1; r <= sheet.c_nu_Rows; ++r) {
        if (!sheet.Is_Row_Visible(r))
            continue;
        picture.row_numbers.push_back({qrect(sheet.Get_Row_Number_Rect(r)), QString::number(r)});
        for (SInt32 c = 1; c <= sheet.c_nu_Columns; ++c) {
            const Rect box = sheet.Get_Cell_Rect(c, r);
            if (box.left >= port.right)
                continue;
            picture.cells.push_back({qrect(box), QString::fromStdU16String(sheet.Get_Cell_Text(c, r))});
        }
    }
    return picture;
}

void BM_RepaintOpenSheet(benchmark::State& state)
{
    NSAutoreleasePool pool;
    SPREAD_SHEET_class__* sheet = openSheet();
    if (!sheet) {
        state.SkipWithError("not opened");
        return;
    }
    for (auto _ : state)
        sheet->Draw_Content_();
    state.counters["visible_cells"] = static_cast<double>(visiblePicture(*sheet).cells.size());
    state.counters["sheet_rows"] = sheet->c_nu_Rows;
    state.counters["sheet_columns"] = sheet->c_nu_Columns;
}
BENCHMARK(BM_RepaintOpenSheet)->Unit(benchmark::kMillisecond);

// Typing a letter, then deleting it, in a cell in view: each key relays out the row and repaints.
void BM_KeystrokeRelayoutAndRepaint(benchmark::State& state)
{
    NSAutoreleasePool pool;
    SPREAD_SHEET_class__* sheet = openSheet();
    if (!sheet) {
        state.SkipWithError("not opened");
        return;
    }
    sheet->Set_Focus(3, 5);
    bool typed = false;
    for (auto _ : state) {
        sheet->Do_Key_Down(typed ? kBackspace : kTyped, 0, 0);
        typed = !typed;
    }
    sheet->Focus_Off();
}
BENCHMARK(BM_KeystrokeRelayoutAndRepaint)->Unit(benchmark::kMillisecond);

// The same visible picture drawn directly: background, cell fills with their texts and grid,
// column numbers, titles and row numbers.
void BM_BareQPainterSameTexts(benchmark::State& state)
{
    NSAutoreleasePool pool;
    SPREAD_SHEET_class__* sheet = openSheet();
    if (!sheet) {
        state.SkipWithError("not opened");
        return;
    }
    const VisiblePicture picture = visiblePicture(*sheet);
    QImage image(picture.size, QImage::Format_ARGB32_Premultiplied);
    QFont font;
    font.setPointSizeF(12);
    const QColor grid(136, 136, 136);
    const auto boxes = [&](QPainter& painter, const std::vector<VisibleCell>& list, const QColor& fill) {
        for (const VisibleCell& cell : list) {
            painter.fillRect(cell.box, fill);
            painter.setPen(Qt::black);
            painter.drawText(cell.box.adjusted(6, 3, -6, -3), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, cell.text);
            painter.setPen(grid);
            painter.drawRect(cell.box);
        }
    };
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setFont(font);
        painter.fillRect(image.rect(), QColor(231, 231, 231));
        boxes(painter, picture.column_numbers, QColor(203, 203, 203));
        boxes(painter, picture.titles, QColor(163, 163, 163));
        boxes(painter, picture.cells, Qt::white);
        boxes(painter, picture.row_numbers, QColor(203, 203, 203));
    }
    state.counters["visible_cells"] = static_cast<double>(picture.cells.size());
}
BENCHMARK(BM_BareQPainterSameTexts)->Unit(benchmark::kMillisecond);

// ---- Sorting ----

constexpr CFOptionFlags kTextOrder = kCFCompareCaseInsensitive | kCFCompareNumerically;

bool textBefore(CFStringRef a, CFStringRef b) { return CFStringCompare(a, b, kTextOrder) == kCFCompareLessThan; }

// Keys of mixed case with numbers, many repeated.
std::string sortKey(std::mt19937& random)
{
    static const char* const kNames[] = {"Pass", "pass", "Shot", "TACKLE", "Kick", "kick out", "Scrum", "Line out"};
    return std::string(kNames[random() % 8]) + " " + std::to_string(random() % 500);
}

// The orders sorted: shuffled at random (about 2.5 x 10^7 rows out of order, so the sheet's sort
// stops at its cap of 10^7 neighbour exchanges, as it is asked to), and shuffled within blocks of
// 1,000 rows (within the cap, so the rows end fully sorted).
enum SortInput : int { kShuffled = 0, kShuffledInBlocks = 1 };

struct SortFixture {
    WindowRef window = nullptr;
    SPREAD_SHEET_class__* sheet = nullptr;
    std::vector<CFRef<CFStringRef>> keys;

    explicit SortFixture(int input)
    {
        silentPrompts();
        closeOpenSheet();
        window = emptySheet(3, kSortRows);
        sheet = SPREAD_SHEET_class__::of(window);
        std::mt19937 random(5);
        for (SInt32 r = 1; r <= kSortRows; ++r)
            keys.push_back(text(sortKey(random)));
        if (input == kShuffledInBlocks) {
            std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return textBefore(a.get(), b.get()); });
            for (auto block = keys.begin(); block < keys.end(); block += 1'000)
                std::shuffle(block, std::min(block + 1'000, keys.end()), random);
        }
        for (SInt32 r = 1; r <= kSortRows; ++r) {
            sheet->Set_Cell_To_CFString(2, r, text("row " + std::to_string(r)).get());
            sheet->Set_Cell_To_CFString(3, r, text("note " + std::to_string(r)).get());
        }
        restoreOrder();
    }
    ~SortFixture() { closeSheet(window); }

    void restoreOrder()
    {
        for (SInt32 r = 1; r <= kSortRows; ++r)
            sheet->Set_Cell_To_CFString(1, r, keys[static_cast<std::size_t>(r - 1)].get());
    }
    bool sorted() const
    {
        for (SInt32 r = 1; r < kSortRows; ++r) {
            const auto upper = CFRef<CFStringRef>::adopt(sheet->Get_Cell_as_cfString(1, r));
            const auto lower = CFRef<CFStringRef>::adopt(sheet->Get_Cell_as_cfString(1, r + 1));
            if (!upper || !lower || textBefore(lower.get(), upper.get()))
                return false;
        }
        return true;
    }
};

void BM_SortSheetRows(benchmark::State& state)
{
    NSAutoreleasePool pool;
    SortFixture f(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        f.restoreOrder();
        state.ResumeTiming();
        f.sheet->Bubble_sort_all_rows_alphabetically(1, 0, 0, 0);
    }
    if (state.range(0) == kShuffledInBlocks && !f.sorted())
        state.SkipWithError("rows out of order");
    state.counters["rows"] = kSortRows;
}
BENCHMARK(BM_SortSheetRows)->Arg(kShuffled)->Arg(kShuffledInBlocks)->Unit(benchmark::kMillisecond);

void BM_BareStableSortSameKeys(benchmark::State& state)
{
    NSAutoreleasePool pool;
    SortFixture f(static_cast<int>(state.range(0)));
    std::vector<CFStringRef> keys;
    for (const auto& key : f.keys)
        keys.push_back(key.get());
    std::vector<std::size_t> rows(keys.size());
    for (auto _ : state) {
        std::iota(rows.begin(), rows.end(), 0);
        std::stable_sort(rows.begin(), rows.end(), [&keys](std::size_t a, std::size_t b) { return textBefore(keys[a], keys[b]); });
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["rows"] = kSortRows;
}
BENCHMARK(BM_BareStableSortSameKeys)->Arg(kShuffled)->Arg(kShuffledInBlocks)->Unit(benchmark::kMillisecond);

// The same stable sort on keys folded once per sort (the folding timed), as the sheet's sort folds
// its keys: the anchor of the sort's own work apart from the folding per comparison.
void BM_BareStableSortFoldedKeys(benchmark::State& state)
{
    NSAutoreleasePool pool;
    SortFixture f(static_cast<int>(state.range(0)));
    std::vector<std::size_t> rows(f.keys.size());
    for (auto _ : state) {
        std::vector<CFStringCompareKey> keys;
        keys.reserve(f.keys.size());
        for (const auto& key : f.keys)
            keys.push_back(CFStringCompareKeyOf(key.get(), kTextOrder));
        std::iota(rows.begin(), rows.end(), 0);
        std::stable_sort(rows.begin(), rows.end(), [&keys](std::size_t a, std::size_t b) {
            return CFStringCompareKeys(keys[a], keys[b]) == kCFCompareLessThan;
        });
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["rows"] = kSortRows;
}
BENCHMARK(BM_BareStableSortFoldedKeys)->Arg(kShuffled)->Arg(kShuffledInBlocks)->Unit(benchmark::kMillisecond);

// ---- Filling a sorter ----

CFRef<CFMutableArrayRef> labelPath(int k)
{
    auto path = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    CFArrayAppendValue(path.get(), text("Label " + std::to_string(k)).get());
    CFArrayAppendValue(path.get(), text("Group " + std::to_string(k / 10)).get());
    return path;
}

struct TimelineFixture {
    NSWindow* window = nullptr;
    Time_Line__ timeline;

    explicit TimelineFixture(SInt32 per_row)
    {
        silentPrompts();
        closeOpenSheet();
        window = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled);
        WINDOW_LIST_PRV__Add_Window(window, 6, &timeline, 6);
        timeline.set_ns_window(window);
        timeline.set_window_ref(window->windowRef_());
        timeline.set_suppress_change_notices(1);
        timeline.AddNRows(kTimelineRows);
        std::mt19937 random(3);
        for (SInt32 r = 1; r <= kTimelineRows; ++r) {
            timeline.Set_Row_Name_cf(r, text("Row " + std::to_string(r)).get(), 1);
            for (SInt32 j = 0; j < per_row; ++j) {
                const SInt32 n = timeline.Add_Instance(r, j * 10.0, j * 10.0 + 4, 0, 0);
                instance_STRUCT* instance = timeline.Get_instance_struct_Handle(r, n);
                instance->selected = 1;
                const int first = static_cast<int>(random() % kLabels);
                for (int l : {first, (first + 17) % kLabels}) {
                    auto label = std::make_unique<xLabels_class__>();
                    label->label_type = 1;
                    label->c_LABELS_mut_array = labelPath(l);
                    instance->labels.push_back(std::move(label));
                }
            }
        }
    }
    ~TimelineFixture() { DisposeWindow(window->windowRef_()); }
};

WindowRef fillSorter(TimelineFixture& f)
{
    SORTER_or_TRANSCRIPTION___Copy_all_selected_instances_from_Timelines_to_Spreadsheet_Window(
        f.timeline.window_ref(), 0, false);
    return SPREADSHEET__Get_front_Window_of_Variation(KQSpreadsheetType_Sorter);
}

// Fills the sorter from the fixture's timeline (timed), checks and counts its cells, and closes it.
void fillSorterAndClose(TimelineFixture& f, benchmark::State& state, SInt32 per_row)
{
    WindowRef sorter = fillSorter(f);
    state.PauseTiming();
    const SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(sorter);
    if (!sheet || sheet->c_nu_Rows != kTimelineRows * per_row)
        state.SkipWithError("the sorter does not hold every instance");
    // Every cell holds a text object, however many the fill makes.
    double with_text = 0;
    double cells = 0;
    for (SInt32 c = 1; sheet && c <= sheet->c_nu_Columns; ++c) {
        for (const auto& cell : sheet->Get_COLUMN_Ptr(c)->c_Cells) {
            ++cells;
            with_text += cell->c_Text != nullptr;
        }
    }
    state.counters["cells"] = cells;
    state.counters["cells_with_text_object"] = with_text;
    if (with_text != cells)
        state.SkipWithError("cells were left without a text object");
    closeSheet(sorter);
    state.ResumeTiming();
}

// The first fill from a timeline: its instances get their unique IDs during the fill.
void BM_FillSorterFromTimeline(benchmark::State& state)
{
    NSAutoreleasePool pool;
    const auto per_row = static_cast<SInt32>(state.range(0));
    TimelineFixture f(per_row);
    for (auto _ : state)
        fillSorterAndClose(f, state, per_row);
    state.counters["instances"] = kTimelineRows * per_row;
}
BENCHMARK(BM_FillSorterFromTimeline)
    ->Arg(kInstancesPerRow)
    ->Arg(kInstancesPerRowSmall)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The first fill with each distinct cell text laid out, one-line texts sharing no height. Run in a
// program of its own (--benchmark_filter), as a first fill's texts are measured once per program.
void BM_FillSorterFromTimelineEachTextLaidOut(benchmark::State& state)
{
    TXNShareOneLineHeights(false);
    BM_FillSorterFromTimeline(state);
    TXNShareOneLineHeights(true);
}
BENCHMARK(BM_FillSorterFromTimelineEachTextLaidOut)
    ->Arg(kInstancesPerRow)
    ->Arg(kInstancesPerRowSmall)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Five fills in a row from the same timeline after an untimed first one: the instances already
// have their IDs and the cell pool its spare chunks.
void BM_FillSorterAgainFromTimeline(benchmark::State& state)
{
    NSAutoreleasePool pool;
    const auto per_row = static_cast<SInt32>(state.range(0));
    TimelineFixture f(per_row);
    closeSheet(fillSorter(f));
    for (auto _ : state)
        fillSorterAndClose(f, state, per_row);
    state.counters["instances"] = kTimelineRows * per_row;
}
BENCHMARK(BM_FillSorterAgainFromTimeline)
    ->Arg(kInstancesPerRow)
    ->Arg(kInstancesPerRowSmall)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// One sorter row as the bare loop builds it: the cell texts (row name, instance number, each
// group's labels as lines) and the time reference cell's segment and instance ID. The segment's
// text is made only when the cell is drawn, so it is not built here.
struct BareRow {
    std::vector<std::u16string> texts;
    double start = 0;
    double end = 0;
    std::string id;
};

// The cell strings of every selected instance built directly.
std::vector<BareRow> bareRows(TimelineFixture& f)
{
    std::vector<BareRow> rows;
    for (SInt32 r = 1; r <= kTimelineRows; ++r) {
        const auto name = CFRef<CFStringRef>::adopt(f.timeline.Get_Row_Name_cfStr(r));
        const SInt32 count = f.timeline.Get_Number_Of_Instances_In_row_Abs(r);
        for (SInt32 k = 1; k <= count; ++k) {
            const instance_STRUCT* instance = f.timeline.Get_instance_struct_Handle(r, k);
            if (!instance->selected)
                continue;
            Str255 id{};
            f.timeline.Set_Instance_Unique_ID_if_0(r, k);
            f.timeline.Get_Instance_Unique_ID(r, k, id);
            BareRow row{{name->characters(), text(std::to_string(k))->characters()},
                        instance->start_time,
                        instance->end_time,
                        std::string(reinterpret_cast<const char*>(id + 1), id[0])};
            std::vector<std::pair<std::u16string, std::u16string>> groups;
            for (const auto& label : instance->labels) {
                const CFArrayRef path = label->c_LABELS_mut_array.get();
                const auto group = static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, 1))->characters();
                const auto element = static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, 0))->characters();
                auto found = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == group; });
                if (found == groups.end())
                    groups.emplace_back(group, element);
                else
                    found->second += u"\r" + element;
            }
            for (auto& group : groups)
                row.texts.push_back(std::move(group.second));
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

// Run after run on one timeline: from the second run on, the instances have their IDs and the
// heap its memory, as for a sorter filled again. Run once (FirstTime), on a new timeline, as the
// first fill is: the instances get their IDs during the run. The strings are freed untimed, as the
// sorter is closed untimed.
void BM_BareLoopBuildingSameStrings(benchmark::State& state)
{
    NSAutoreleasePool pool;
    const auto per_row = static_cast<SInt32>(state.range(0));
    TimelineFixture f(per_row);
    for (auto _ : state) {
        std::vector<BareRow> rows = bareRows(f);
        benchmark::DoNotOptimize(rows.data());
        state.PauseTiming();
        rows = {};
        state.ResumeTiming();
    }
    state.counters["instances"] = kTimelineRows * per_row;
}
BENCHMARK(BM_BareLoopBuildingSameStrings)
    ->Arg(kInstancesPerRow)
    ->Arg(kInstancesPerRowSmall)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLoopBuildingSameStrings)
    ->Name("BM_BareLoopBuildingSameStringsFirstTime")
    ->Arg(kInstancesPerRow)
    ->Arg(kInstancesPerRowSmall)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// ---- The first fill and its bare loop, each alone in a program ----

// The benchmark's real time in ms, run alone in a new copy of this program; a negative value when
// it did not run.
double runAloneInNewProgram(const std::string& name)
{
    return benchsupport::csvValue(benchsupport::csvOfRunAlone("^" + name + "$"), name, "real_time");
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Pairs of a first fill of 100,000 instances and a first run of its bare loop, each alone in a new
// copy of this program, so that each is the first in its program: texts measured, instance IDs
// made and memory taken from the system for the first time, with no memory left free by the other.
// The two of a pair run one after the other, in turn in either order; the ratio of each pair, and
// the median of those ratios, are steadier than a single run's as the machine's load changes.
void BM_FirstFillAgainstBareFirstTimeEachInItsOwnProgram(benchmark::State& state)
{
    const std::string per_row = std::to_string(kInstancesPerRow);
    const std::string fill = "BM_FillSorterFromTimeline/" + per_row + "/iterations:1";
    const std::string bare = "BM_BareLoopBuildingSameStringsFirstTime/" + per_row + "/iterations:1";
    std::vector<double> fills, bares, ratios;
    for (auto _ : state) {
        const bool fill_first = fills.size() % 2 == 0;
        const double first = runAloneInNewProgram(fill_first ? fill : bare);
        const double second = runAloneInNewProgram(fill_first ? bare : fill);
        if (first <= 0 || second <= 0) {
            state.SkipWithError("a run alone failed");
            break;
        }
        fills.push_back(fill_first ? first : second);
        bares.push_back(fill_first ? second : first);
        ratios.push_back(fills.back() / bares.back());
    }
    if (ratios.empty())
        return;
    state.counters["first_fill_ms"] = median(fills);
    state.counters["bare_first_time_ms"] = median(bares);
    state.counters["median_pair_ratio"] = median(ratios);
    state.counters["lowest_pair_ratio"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["highest_pair_ratio"] = *std::max_element(ratios.begin(), ratios.end());
}
BENCHMARK(BM_FirstFillAgainstBareFirstTimeEachInItsOwnProgram)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

int main(int argc, char** argv)
{
    runBenchmarksOffscreen<QApplication>(argc, argv, [] {
        closeOpenSheet();
        platform::setPrompts(nullptr);
    });
    return 0;
}
