// A matrix linked to a small hand-counted timeline registered as a timeline window.
//
// Rows and instances (labels: GO = Outcome▶Goal, GP = Penalty▶Goal, MO = Outcome▶Miss, S = Shot):
//   1 Attack:  a1 0-10 {GO, S}   a2 10-20 {S}   a3 20-30 {}   a4 30-40 {GP, GO}   a5 50-60 {MO, S}
//   2 Defence: d1 0-10 {S}       d2 15-25 {GO}  and one deleted instance {S}
//   3 Attack:  b1 5-15 {GO}
#pragma once

#include "analysis/matrix/matrix_view.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/array.h"
#include "platform/cf/number.h"
#include "support/environment.h"
#include "support/scoped_preference.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace matrixtest {

using Path = std::vector<const char*>;
inline const Path GO{"Goal", "Outcome"};
inline const Path GP{"Goal", "Penalty"};
inline const Path MO{"Miss", "Outcome"};
inline const Path S{"Shot"};

inline CFRef<CFStringRef> text(const char* utf8) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8)); }

inline CFRef<CFMutableArrayRef> path(const Path& elements)
{
    auto array = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (const char* element : elements)
        CFArrayAppendValue(array.get(), text(element).get());
    return array;
}

struct Term {
    Path label;
    SInt32 op;
};

// A column [prefs [7], path, op, ...].
inline CFRef<CFMutableArrayRef> column(std::initializer_list<Term> terms)
{
    auto array = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    auto prefs = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    SInt32 word = 7;
    CFArrayAppendValue(prefs.get(), CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &word)).get());
    CFArrayAppendValue(array.get(), prefs.get());
    for (const Term& term : terms) {
        CFArrayAppendValue(array.get(), path(term.label).get());
        SInt32 op = term.op;
        CFArrayAppendValue(array.get(), CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &op)).get());
    }
    return array;
}

inline std::string utf8(CFStringRef s) { return CFStringToUTF8(s); }

// A matrix of label columns and rows by name, counted as given (column by column), without timeline.
inline void fillCounted(MATRIX__View& matrix, const std::vector<const char*>& columns, const std::vector<const char*>& rows,
                        std::vector<SInt32> counts)
{
    for (const char* name : columns)
        matrix.add_column_with_label(path({name}).get());
    for (const char* name : rows)
        matrix.add_row(text(name).get(), nullptr);
    matrix.counted_columns = SInt32(columns.size());
    matrix.counted_rows = SInt32(rows.size());
    matrix.values = std::move(counts);
}

// The preferences that counting reads, off unless a test sets them.
struct Preferences {
    const ScopedPreference total_labels{CFSTR("Matrix"), CFSTR("total_labels"), false};
    const ScopedPreference ignore_groups{CFSTR("Matrix"), CFSTR("Ignore_groups_for_new_matrix"), false};
    const ScopedPreference columns_sort_group{CFSTR("Matrix"), CFSTR("columns_sort_group"), false};
};

class MatrixTest : public testing::Test {
protected:
    MatrixTest()
    {
        window_ = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled);
        WINDOW_LIST_PRV__Add_Window(window_, 6, &timeline, 6);
        timeline.set_ns_window(window_);
        timeline.set_window_ref(window_->windowRef_());
    }
    ~MatrixTest() override { DisposeWindow(window_->windowRef_()); }

    SInt32 add(SInt32 row, double start, double end, std::initializer_list<Path> labels)
    {
        while (timeline.Number_Code_Rows() < row)
            timeline.Add_Row();
        const SInt32 n = timeline.Add_Instance(row, start, end, 0, 0);
        for (const Path& p : labels) {
            auto label = std::make_unique<xLabels_class__>();
            label->label_type = 1;
            label->c_LABELS_mut_array = path(p);
            label->c_label_cfMut = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, text(p[0]).get()));
            timeline.Get_instance_struct_Handle(row, n)->labels.push_back(std::move(label));
        }
        return n;
    }

    // Built quietly: no recount requests left queued for the matrix windows of a test.
    void buildFixture()
    {
        timeline.set_suppress_change_notices(1);
        add(1, 0, 10, {GO, S});
        add(1, 10, 20, {S});
        add(1, 20, 30, {});
        add(1, 30, 40, {GP, GO});
        add(1, 50, 60, {MO, S});
        add(2, 0, 10, {S});
        add(2, 15, 25, {GO});
        timeline.Remove_Instance(2, add(2, 40, 45, {S}));
        add(3, 5, 15, {GO});
        timeline.Set_Row_Name_cf(1, text("Attack").get(), 1);
        timeline.Set_Row_Name_cf(2, text("Defence").get(), 1);
        timeline.Set_Row_Name_cf(3, text("Attack").get(), 1);
        timeline.set_suppress_change_notices(0);
    }

    // The organisers read labels by their byte texts, which the fixture leaves unset.
    void giveLabelsByteTexts()
    {
        for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row)
            for (SInt32 i = 1; i <= timeline.Get_Handle_to_row_struct(row)->c_nu_instances(); ++i)
                for (auto& label : timeline.Get_instance_struct_Handle(row, i)->labels)
                    label->c_label_Str = utf8(label->c_label_cfMut.get());
    }

    // A matrix linked to the timeline with the given rows and no columns.
    void link(MATRIX__View& matrix, std::initializer_list<const char*> rows)
    {
        matrix.timeline_number = timeline.window_unique_number();
        for (const char* name : rows)
            matrix.add_row(text(name).get(), nullptr);
        matrix.start_selected_time = 0;
        matrix.end_selected_time = 100;
    }

    // Counts on a worker and waits for the result.
    static void countOnWorker(MATRIX__View& matrix, bool select_instances = false)
    {
        matrix.calculate_values(select_instances, 0, false);
        ASSERT_TRUE(testsupport::runUntil([&] { return !matrix.count_task; }));
    }

    testsupport::ScopedFakeClock clock;
    Preferences preferences;
    Time_Line__ timeline;
    NSWindow* window_ = nullptr;
    NSAutoreleasePool pool_;
};

}  // namespace matrixtest
