#include "analysis/matrix/count_rule.h"
#include "analysis/matrix/matrix_counting.h"
#include "analysis/matrix/matrix_qmch_events.h"
#include "platform/appkit/event_queue.h"
#include "ui/dialogs/dialog_helpers.h"
#include "tests/analysis/matrix_fixture.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <memory>
#include <numeric>
#include <utility>
#include <random>
#include <thread>

namespace matrixtest {
namespace {

using Counting = MatrixTest;

struct CountCase {
    const char* name;
    CFRef<CFMutableArrayRef> column;
    SInt32 attack_per_instance;   // count_instance on
    SInt32 attack_per_label;      // count_instance off
    SInt32 defence;               // the same either way
};

std::vector<CountCase> countCases()
{
    return {
        {"single label", column({{GO, 0}}), 3, 3, 1},
        {"label group", column({{{"Goal"}, 0x20}}), 3, 4, 1},
        {"group", column({{{"Outcome"}, 0x40}}), 4, 4, 1},
        {"NOT alone counts unlabelled instances", column({{GO, 1}}), 3, 3, 1},
        {"AND", column({{GO, 0}, {S, 2}}), 1, 1, 0},
        {"OR", column({{GO, 0}, {S, 3}}), 5, 6, 2},
        {"AND NOT", column({{GO, 0}, {S, 1}}), 2, 2, 1},
        {"single AND counts nothing", column({{S, 2}}), 0, 0, 0},
        {"single OR counts nothing", column({{S, 3}}), 0, 0, 0},
        {"label group AND", column({{{"Goal"}, 0x20}, {S, 2}}), 1, 1, 0},
        {"NOT then AND", column({{GO, 1}, {S, 2}}), 2, 2, 1},
        {"group OR label", column({{{"Penalty"}, 0x40}, {S, 3}}), 4, 4, 1},
    };
}

// Every column of the table, rows Attack, Defence and Nobody, counted both ways.
TEST_F(Counting, HandCountedCasesAgreeOnWorkerAndMainThread)
{
    buildFixture();
    for (bool perInstance : {true, false}) {
        for (bool worker : {true, false}) {
            MATRIX__View matrix;
            link(matrix, {"Attack", "Defence", "Nobody"});
            matrix.count_instance = perInstance;
            const auto cases = countCases();
            for (const auto& c : cases)
                CFArrayAppendValue(matrix.columns.get(), c.column.get());
            if (worker)
                countOnWorker(matrix);
            else
                matrix.main_thread_calculation(false, 0, false);
            for (SInt32 i = 0; i < SInt32(cases.size()); ++i) {
                SCOPED_TRACE(std::string(cases[i].name) + (perInstance ? ", per instance" : ", per label") +
                             (worker ? ", worker" : ", main thread"));
                EXPECT_EQ(matrix.get_Value(i, 0), perInstance ? cases[i].attack_per_instance : cases[i].attack_per_label);
                EXPECT_EQ(matrix.get_Value(i, 1), cases[i].defence);
                EXPECT_EQ(matrix.get_Value(i, 2), 0);
            }
            // Totals: instances in the range (the deleted one never counts); the column total sums rows.
            EXPECT_EQ(matrix.get_RowTotal(0), 6);
            EXPECT_EQ(matrix.get_RowTotal(1), 2);
            EXPECT_EQ(matrix.get_RowTotal(2), 0);
            EXPECT_EQ(matrix.get_ColumnTotal(0), 4);
        }
    }
}

TEST_F(Counting, RangeIsStrictAndTotalsFollowTheTotalLabelsSetting)
{
    buildFixture();
    struct Range {
        double start, end;
        bool totalLabels;
        SInt32 goalAttack, totalAttack, totalDefence;
    };
    const Range ranges[] = {
        {20, 30, false, 0, 1, 1},       // a2 ends at 20 and a4 starts at 30: only touching
        {19.99, 30, false, 0, 2, 1},    // a2 now overlaps
        {0, 100, true, 3, 3, 1},        // totals count instances counted in some column
    };
    for (const Range& r : ranges) {
        for (bool worker : {true, false}) {
            SCOPED_TRACE(testing::Message() << r.start << "-" << r.end << (worker ? " worker" : " main thread"));
            preferences.total_labels.setBool(r.totalLabels);
            MATRIX__View matrix;
            link(matrix, {"Attack", "Defence"});
            matrix.start_selected_time = r.start;
            matrix.end_selected_time = r.end;
            CFArrayAppendValue(matrix.columns.get(), column({{GO, 0}}).get());
            if (worker)
                countOnWorker(matrix);
            else
                matrix.main_thread_calculation(false, 0, false);
            EXPECT_EQ(matrix.get_Value(0, 0), r.goalAttack);
            EXPECT_EQ(matrix.get_RowTotal(0), r.totalAttack);
            EXPECT_EQ(matrix.get_RowTotal(1), r.totalDefence);
        }
    }
}

// The worker selects the instances of the selected cells in the timeline; the main-thread pass only
// marks those of the matrix list and selects nothing.
TEST_F(Counting, SelectedCellsSelectOrMarkTheirInstances)
{
    buildFixture();
    MATRIX__View matrix;
    link(matrix, {"Attack", "Defence"});
    CFArrayAppendValue(matrix.columns.get(), column({{GO, 0}}).get());
    CFArrayAppendValue(matrix.columns.get(), column({{S, 0}}).get());
    matrix.select.cell(0, 0);
    countOnWorker(matrix, true);
    auto selected = [&](SInt32 row, SInt32 n) { return timeline.Get_instance_struct_Handle(row, n)->selected != 0; };
    EXPECT_TRUE(selected(1, 1) && selected(1, 4) && selected(3, 1));
    EXPECT_FALSE(selected(1, 2) || selected(1, 5) || selected(2, 2));
    EXPECT_TRUE(matrix.instances_selected);

    timeline.Deselect_all_instances(0);
    matrix.select.matrix_add_cell(1, 1);   // Shot in Defence
    matrix.main_thread_calculation(false, 0, false);
    auto marked = [&](SInt32 row, SInt32 n) { return timeline.Get_instance_struct_Handle(row, n)->matrix_selected; };
    EXPECT_EQ(marked(2, 1), 1);
    EXPECT_EQ(marked(2, 2), 0);
    EXPECT_EQ(marked(1, 1), 0);
    EXPECT_EQ(timeline.Get_instance_struct_Handle(1, 2)->matrix_counted, 1);   // counted under Shot
    EXPECT_EQ(timeline.Get_instance_struct_Handle(1, 3)->matrix_counted, 0);   // no label
    EXPECT_FALSE(selected(2, 1));
}

TEST_F(Counting, NthKeepsTheMarkOnOneInstanceInStartOrder)
{
    add(1, 30, 31, {S});
    add(1, 10, 11, {S});
    add(1, 20, 21, {S});
    timeline.Set_Row_Name_cf(1, text("Attack").get(), 1);
    MATRIX__View matrix;
    link(matrix, {"Attack"});
    CFArrayAppendValue(matrix.columns.get(), column({{S, 0}}).get());
    matrix.select.matrix_add_cell(0, 0);
    const SInt32 before = matrix.counted_rows;
    matrix.main_thread_calculation(false, 2, true);
    EXPECT_EQ(timeline.Get_instance_struct_Handle(1, 1)->matrix_selected, 0);
    EXPECT_EQ(timeline.Get_instance_struct_Handle(1, 2)->matrix_selected, 0);
    EXPECT_EQ(timeline.Get_instance_struct_Handle(1, 3)->matrix_selected, 1);
    EXPECT_EQ(matrix.counted_rows, before);   // the matrix's own values are left alone
}

// A row whose name cannot be read counts nothing, and the other rows still count.
TEST_F(Counting, AnUnreadableRowIsSkipped)
{
    buildFixture();
    MATRIX__View matrix;
    link(matrix, {"Attack"});
    auto broken = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    CFArrayAppendValue(matrix.rows.get(), broken.get());
    matrix.add_row(text("Defence").get(), nullptr);
    CFArrayAppendValue(matrix.columns.get(), column({{GO, 0}}).get());
    countOnWorker(matrix);
    EXPECT_EQ(matrix.get_Value(0, 0), 3);
    EXPECT_EQ(matrix.get_Value(0, 1), 0);
    EXPECT_EQ(matrix.get_Value(0, 2), 1);
}

TEST_F(Counting, ChangesDuringACountAskForOneMoreCount)
{
    buildFixture();
    MATRIX__View matrix;
    link(matrix, {"Attack"});
    CFArrayAppendValue(matrix.columns.get(), column({{GO, 0}}).get());
    matrix.calculate_values(false, 0, false);
    CFArrayAppendValue(matrix.columns.get(), column({{S, 0}}).get());   // edited while the count runs
    ASSERT_TRUE(testsupport::runUntil([&] { return !matrix.count_task && !matrix.recount_needed; }));
    EXPECT_EQ(matrix.counted_columns, 2);
    EXPECT_EQ(matrix.get_Value(1, 0), 3);   // Shot in Attack, counted by the count that followed
}

// A matrix closed while its count runs: the result is dropped, nothing else happens.
TEST_F(Counting, AClosedMatrixDropsItsResult)
{
    buildFixture();
    auto matrix = std::make_unique<MATRIX__View>();
    link(*matrix, {"Attack"});
    CFArrayAppendValue(matrix->columns.get(), column({{GO, 0}}).get());
    matrix->calculate_values(false, 0, false);
    const MatrixId id = matrix->id();
    matrix.reset();
    testsupport::runUntil([] { return false; }, 0.3);
    EXPECT_EQ(MATRIX__View::find(id), nullptr);
    EXPECT_FALSE(matrix::applyWaitingCount(id));
}

// A finished count still waiting in the main event queue is taken out and applied at once when
// another count is asked for; it is then not applied a second time.
TEST_F(Counting, AFinishedCountWaitingInTheQueueIsAppliedAtOnce)
{
    buildFixture();
    MATRIX__View matrix;
    link(matrix, {"Attack"});
    CFArrayAppendValue(matrix.columns.get(), column({{GO, 0}}).get());
    ASSERT_TRUE(matrix.calculate_values(false, 0, false));
    const auto isFinished = [](EventRef event, void*) {
        return GetEventClass(event) == kEventClassQmCh && GetEventKind(event) == kQmChMatrix_count_finished;
    };
    for (int i = 0; i < 500 && !FindSpecificEventInQueue(GetMainEventQueue(), isFinished, nullptr); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_NE(FindSpecificEventInQueue(GetMainEventQueue(), isFinished, nullptr), nullptr) << "the worker posted its result";
    ASSERT_TRUE(matrix.count_task);
    EXPECT_FALSE(matrix.calculate_values(false, 0, false)) << "the waiting count was applied";
    EXPECT_FALSE(matrix.count_task);
    EXPECT_EQ(matrix.get_Value(0, 0), 3);
    EXPECT_EQ(FindSpecificEventInQueue(GetMainEventQueue(), isFinished, nullptr), nullptr);
    EXPECT_FALSE(matrix::applyWaitingCount(matrix.id()));
}

// Events of the matrix's kinds are its own, whatever their parameter; other kinds are not.
TEST_F(Counting, TheMatrixTakesOnlyItsOwnEventKinds)
{
    for (const auto& [kind, taken] : std::vector<std::pair<UInt32, bool>>{{22, true}, {23, true}, {21, false}, {16, false}}) {
        EventRef event = nullptr;
        ASSERT_EQ(CreateEvent(nullptr, kEventClassQmCh, kind, 0, kEventAttributeUserEvent, &event), noErr);
        EXPECT_EQ(MATRIX__handle_QmCh_event(event), taken) << kind << ", without a parameter";
        ReleaseEvent(event);
    }
}

// A count that ran out of memory keeps the values shown before.
TEST_F(Counting, AFailedCountKeepsTheOldValues)
{
    MATRIX__View matrix;
    matrix.values = {5};
    matrix.counted_rows = 1;
    matrix.counted_columns = 1;
    matrix.count_task = true;
    matrix.recount_requested = true;
    matrix::CountJob job;
    job.failed = true;
    matrix.apply_count(job);
    EXPECT_FALSE(matrix.count_task);
    EXPECT_EQ(matrix.values, std::vector<SInt32>{5});
    EXPECT_TRUE(matrix.recount_needed);
}

TEST_F(Counting, SnapshotAddsMissingRowsAndColumnsWhenAsked)
{
    buildFixture();
    MATRIX__View matrix;
    link(matrix, {"Attack"});
    auto snapshot = CFRef<CFDictionaryRef>::adopt(matrix.duplicate_timeline(&timeline, false));
    EXPECT_EQ(matrix.num_raw_rows(), 1);
    EXPECT_EQ(CFArrayGetCount(static_cast<CFArrayRef>(CFDictionaryGetValue(snapshot.get(), CFSTR("rows")))), 3);
    snapshot = CFRef<CFDictionaryRef>::adopt(matrix.duplicate_timeline(&timeline, true));
    EXPECT_EQ(matrix.num_raw_rows(), 2);       // Defence; both Attack rows are found by name
    EXPECT_EQ(matrix.num_raw_columns(), 4);    // GO, S, GP, MO in the order met
    EXPECT_EQ(utf8(MATRIX__View::get_Column_name(matrix.get_raw_Column(0))), "Outcome\u25B6Goal");
}

// The dictionary form of the snapshot (kept in files, read while the timeline is closed) counts as
// the live timeline does; entries of the wrong shape are left out.
TEST_F(Counting, ASnapshotDictionaryCountsWithoutTheTimeline)
{
    buildFixture();
    MATRIX__View live;
    link(live, {"Attack", "Defence"});
    CFArrayAppendValue(live.columns.get(), column({{GO, 0}, {S, 3}}).get());
    countOnWorker(live);

    auto snapshot = CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutableCopy(nullptr, 0, live.timeline_cf()));
    auto rows = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutableCopy(
        nullptr, 0, static_cast<CFArrayRef>(CFDictionaryGetValue(snapshot.get(), CFSTR("rows")))));
    CFArrayAppendValue(rows.get(), text("not a row").get());
    CFDictionarySetValue(snapshot.get(), CFSTR("rows"), rows.get());

    MATRIX__View closed;   // linked to no open timeline
    closed.add_row(text("Attack").get(), nullptr);
    closed.add_row(text("Defence").get(), nullptr);
    closed.start_selected_time = 0;
    closed.end_selected_time = 100;
    closed.set_timeline_cf(CFRef<CFDictionaryRef>::retain(snapshot.get()));
    CFArrayAppendValue(closed.columns.get(), column({{GO, 0}, {S, 3}}).get());
    countOnWorker(closed);
    EXPECT_EQ(closed.values, live.values);
    EXPECT_EQ(closed.row_totals, live.row_totals);
}

// After an edit of one row, the next snapshot reads that row alone and shares the others with the
// last one; it holds what a snapshot read whole holds, for every kind of edit of a row.
TEST_F(Counting, ASnapshotAfterAnEditReadsOnlyTheChangedRow)
{
    buildFixture();
    struct Edit {
        const char* name;
        std::function<void(Time_Line__&)> apply;
    };
    const std::vector<Edit> edits = {
        {"times", [](Time_Line__& t) { t.Set_Instance_Times(2, 1, 2, 9, 0); }},
        {"label added", [](Time_Line__& t) { t.XLABEL__Add_CF_Array(2, 1, nullptr, 1, 0, 0, path(MO).get()); }},
        {"label renamed", [](Time_Line__& t) { t.XLABEL__Set_Name_AbsPos__CF(2, 2, 1, text("Save").get()); }},
        {"label hidden", [](Time_Line__& t) { t.Set_XLabel_Visibility_AbsPos(2, 1, 1, 0); }},
        {"label deleted", [](Time_Line__& t) { t.Delete_XLabel_AbsPos(2, 1, 2); }},
        {"instance added", [](Time_Line__& t) { t.Add_Instance(2, 30, 35, 0, 0); }},
        {"instance removed", [](Time_Line__& t) { t.Remove_Instance(2, 2); }},
        {"row sorted out", [](Time_Line__& t) { t.Sort_out_Row_with_Rationalisation(2, 0); }},
    };
    const auto dictionary = [](const matrix::FlatTimeline& flat) {
        return CFRef<CFDictionaryRef>::adopt(matrix::createSnapshotDictionary(flat));
    };
    const auto labelsInOrder = [](const matrix::FlatTimeline& flat) {
        std::vector<matrix::LabelPath> paths;
        for (std::uint32_t label : flat.labels_in_order)
            paths.push_back(flat.labels()[label]);
        return paths;
    };
    matrix::TimelineSnapshots snapshots;
    auto before = snapshots.take(timeline);
    EXPECT_EQ(snapshots.rows_read(), 3u);
    for (const Edit& edit : edits) {
        edit.apply(timeline);
        const auto after = snapshots.take(timeline);
        EXPECT_EQ(snapshots.rows_read(), 1u) << edit.name;
        EXPECT_EQ(after->rows[0].content, before->rows[0].content) << edit.name;
        EXPECT_NE(after->rows[1].content, before->rows[1].content) << edit.name;
        EXPECT_EQ(after->rows[2].content, before->rows[2].content) << edit.name;
        const matrix::FlatTimeline whole = matrix::flattenTimeline(timeline, nullptr);
        EXPECT_TRUE(CFEqual(dictionary(*after).get(), dictionary(whole).get())) << edit.name;
        EXPECT_EQ(labelsInOrder(*after), labelsInOrder(whole)) << edit.name;
        EXPECT_EQ(after->instance_count, whole.instance_count) << edit.name;
        before = after;
    }
    snapshots.take(timeline);
    EXPECT_EQ(snapshots.rows_read(), 0u);
    snapshots.forget();
    snapshots.take(timeline);
    EXPECT_EQ(snapshots.rows_read(), 3u);
}

using matrix::CountInput;
using matrix::CountOutput;
using matrix::FlatInstance;
using matrix::FlatRow;

// The count as the general evaluator gives it: every column evaluated for every instance in range.
CountOutput countByGeneralEvaluator(const CountInput& input)
{
    const std::size_t rows = input.row_names.size();
    CountOutput out;
    out.values.assign(input.columns.size() * rows, 0);
    out.row_totals.assign(rows, 0);
    out.counted.assign(input.timeline->instance_count, 0);
    out.marked.assign(input.timeline->instance_count, 0);
    for (const FlatRow& row : input.timeline->rows) {
        std::vector<std::uint32_t> targets;
        for (std::uint32_t r = 0; r < rows; ++r) {
            if (row.name && input.row_names[r] == row.name)
                targets.push_back(r);
        }
        for (std::uint32_t k = 0; k < row.instance_count(); ++k) {
            const FlatInstance& instance = row.content->instances[k];
            const std::uint32_t i = row.first_instance + k;
            if (!(instance.end > input.start && instance.start < input.end))
                continue;
            for (std::size_t c = 0; c < input.columns.size(); ++c) {
                const SInt32 n = evaluateColumn(input.columns[c], row.content->labels_of(instance), instance.label_count,
                                                input.count_instance);
                for (std::uint32_t r : targets) {
                    const std::size_t cell = c * rows + r;
                    if (n <= 0 || (input.marked_cells_only && !input.marked_cells[cell]))
                        continue;
                    out.counted[i] = 1;
                    out.marked[i] |= input.marked_cells[cell];
                    out.values[cell] += n;
                }
            }
            for (std::uint32_t r : targets) {
                out.marked[i] |= !input.total_labels && input.marked_rows[r];
                out.row_totals[r] += input.total_labels ? out.counted[i] : 1;
            }
        }
    }
    return out;
}

// Varied rules over instances with 0 to 4 labels (repeats among them), rows that two raw rows
// share, unnamed rows and rows no raw row names, with and without marks, per instance and per
// label, in two ranges: the compiled count gives what the general evaluator gives.
TEST_F(Counting, CompiledCountAgreesWithTheGeneralEvaluator)
{
    const Path labels[] = {GO, GP, MO, S, {"Goal"}, {"Outcome"}, {"Pass"}};
    std::mt19937 random(5);
    timeline.set_suppress_change_notices(1);
    for (int j = 0; j < 400; ++j) {
        const SInt32 row = SInt32(random() % 5) + 1;
        const double start = double(random() % 1000);
        const SInt32 n = add(row, start, start + 5, {});
        // Row 2 holds no label twice in one instance.
        std::vector<std::size_t> order(std::size(labels));
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), random);
        for (auto count = random() % 5; count > 0; --count) {
            auto label = std::make_unique<xLabels_class__>();
            label->label_type = 1;
            label->c_LABELS_mut_array = path(labels[row == 2 ? order[count] : random() % std::size(labels)]);
            timeline.Get_instance_struct_Handle(row, n)->labels.push_back(std::move(label));
        }
    }
    const char* names[] = {"Attack", "Defence", "Attack", "Midfield"};
    for (SInt32 r = 1; r <= 4; ++r)
        timeline.Set_Row_Name_cf(r, text(names[r - 1]).get(), 1);

    MATRIX__View matrix;
    link(matrix, {"Attack", "Defence", "Attack", "Nobody"});
    for (const auto& c : countCases())
        CFArrayAppendValue(matrix.columns.get(), c.column.get());
    for (const auto& c : {column({{GO, 0x60}}), column({{{"Goal"}, 0x20}}), column({{S, 0}, {GO, 0}}), column({{S, 7}}),
                          column({{GO, 0}, {S, 3}, {MO, 1}}), column({{{"Outcome"}, 0x40}, {S, 2}, {GP, 3}}),
                          column({{GO, 0}, {GO, 0}}), column({{S, 1}, {GO, 1}}), column({{{"Pass"}, 0}})})
        CFArrayAppendValue(matrix.columns.get(), c.get());

    CountInput input;
    input.timeline = std::make_shared<const matrix::FlatTimeline>(matrix::flattenTimeline(timeline, nullptr));
    ASSERT_TRUE(input.timeline->rows[0].content->labels_repeat);
    ASSERT_FALSE(input.timeline->rows[1].content->labels_repeat);
    compileColumns(input, matrix.columns.get());
    compileRows(input, matrix.rows.get());
    compileMarks(input, matrix.select.entries());
    const std::vector<std::uint8_t> noCells = input.marked_cells;
    const std::vector<std::uint8_t> noRows = input.marked_rows;
    std::vector<std::uint8_t> someCells = noCells;
    for (auto& cell : someCells)
        cell = random() % 4 == 0;
    std::vector<std::uint8_t> someRows = {0, 1, 0, 0};
    for (int setting = 0; setting < 32; ++setting) {
        input.count_instance = setting & 1;
        input.total_labels = setting & 2;
        input.marked_cells_only = setting & 4;
        const bool marks = setting & 8;
        input.marked_cells = marks ? someCells : noCells;
        input.marked_rows = marks ? someRows : noRows;
        input.start = setting & 16 ? 200 : 0;
        input.end = setting & 16 ? 600 : 1e9;
        SCOPED_TRACE("setting " + std::to_string(setting));
        const CountOutput compiledCount = countMatrix(input);
        const CountOutput general = countByGeneralEvaluator(input);
        EXPECT_EQ(compiledCount.values, general.values);
        EXPECT_EQ(compiledCount.row_totals, general.row_totals);
        EXPECT_EQ(compiledCount.counted, general.counted);
        EXPECT_EQ(compiledCount.marked, general.marked);
    }
}

// A timeline large enough to be counted in parts on several threads: the count gives what the
// general evaluator gives, each part's instances marked and every part's cells added up. Made flat
// at once: rows of 60,000 instances with up to 3 labels, repeated within an instance in row 3 only.
TEST_F(Counting, ACountInPartsAgreesWithTheGeneralEvaluator)
{
    auto table = std::make_shared<std::vector<matrix::LabelPath>>();
    for (const Path& p : {GO, GP, MO, S})
        table->push_back(matrix::labelPathOf(path(p).get()));
    matrix::FlatTimeline flat;
    flat.label_table = table;
    flat.labels_in_order = {0, 1, 2, 3};
    std::mt19937 random(9);
    for (std::uint32_t r = 0; r < 4; ++r) {
        auto content = std::make_shared<matrix::FlatRowInstances>();
        std::vector<std::uint8_t> met(table->size(), 0);
        for (int j = 0; j < 60'000; ++j) {
            FlatInstance instance{double(j), j + 0.5, std::uint32_t(content->instance_labels.size()), 0, 0, 0};
            std::vector<std::uint32_t> order = {0, 1, 2, 3};
            std::shuffle(order.begin(), order.end(), random);
            for (auto count = random() % 4; count > 0; --count) {
                const std::uint32_t label = r == 2 ? std::uint32_t(random() % 4) : order[count];
                const auto held = content->instance_labels.begin() + instance.first_label;
                content->labels_repeat |= std::find(held, content->instance_labels.end(), label) != content->instance_labels.end();
                content->instance_labels.push_back(label);
                ++instance.label_count;
                if (!std::exchange(met[label], 1))
                    content->distinct_labels.push_back(label);
            }
            content->instances.push_back(instance);
        }
        flat.rows.push_back({r == 1 ? u"Defence" : u"Attack", content, flat.instance_count});
        flat.instance_count += flat.rows.back().instance_count();
    }
    ASSERT_TRUE(flat.rows[2].content->labels_repeat);
    MATRIX__View matrix;
    link(matrix, {"Attack", "Defence"});
    for (const auto& c : {column({{GO, 0}}), column({{S, 0}, {GO, 1}}), column({{{"Goal"}, 0x20}}), column({{S, 7}})})
        CFArrayAppendValue(matrix.columns.get(), c.get());
    CountInput input;
    input.timeline = std::make_shared<const matrix::FlatTimeline>(std::move(flat));
    compileColumns(input, matrix.columns.get());
    compileRows(input, matrix.rows.get());
    compileMarks(input, matrix.select.entries());
    input.marked_cells = {0, 1, 0, 0, 1, 0, 0, 0};
    input.marked_rows = {0, 1};
    input.start = 1'000;
    input.end = 59'000;
    for (const bool countInstance : {true, false}) {
        SCOPED_TRACE(countInstance ? "per instance" : "per label");
        input.count_instance = countInstance;
        const CountOutput inParts = countMatrix(input);
        const CountOutput general = countByGeneralEvaluator(input);
        EXPECT_EQ(inParts.values, general.values);
        EXPECT_EQ(inParts.row_totals, general.row_totals);
        EXPECT_EQ(inParts.counted, general.counted);
        EXPECT_EQ(inParts.marked, general.marked);
    }
}

}  // namespace
}  // namespace matrixtest
