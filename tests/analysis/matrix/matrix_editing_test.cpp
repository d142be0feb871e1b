// Moving and copying selected columns to an insert line, where insert lines may go, and terms
// arriving from drops in the organiser strip and on column headers.
#include "analysis/matrix/matrix_view.h"
#include "analysis/matrix/plist_values.h"
#include "tests/analysis/matrix_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace matrixtest;

// A matrix of single-label columns named by the letters and three rows.
void fill(MATRIX__View& m, const std::string& letters)
{
    for (char c : letters) {
        const std::string name(1, c);
        m.add_column_with_label(path({name.c_str()}).get());
    }
    for (const char* row : {"r1", "r2", "r3"})
        m.add_row(text(row).get(), nullptr);
}

std::string order(const MATRIX__View& m)
{
    std::string letters;
    for (SInt32 c = 0; c < m.num_columns(); ++c)
        letters += utf8(m.get_Column_name(c));
    return letters;
}

std::vector<SInt32> selectedColumns(const MATRIX__View& m)
{
    std::vector<SInt32> columns;
    for (SInt32 c = 0; c < m.num_columns(); ++c)
        if (m.select.is_column_selected(c))
            columns.push_back(c);
    return columns;
}

std::vector<std::string> terms(const MATRIX__View& m, CFArrayRef column)
{
    std::vector<std::string> names;
    for (SInt32 k = 0; k < MATRIX__View::num_labels(column); ++k)
        names.push_back(utf8(MATRIX__View::get_Label_name_at_depth(MATRIX__View::get_label(column, k), 0)));
    return names;
}

CFRef<CFMutableDictionaryRef> dictionary(const char* key, CFTypeRef value)
{
    auto d = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(d.get(), __CFStringMakeConstantString(key), value);
    return d;
}

// The "labels" pairs of an organiser drag: each label with AND.
CFRef<CFMutableDictionaryRef> termData(std::initializer_list<const char*> labels)
{
    auto pairs = matrix::newArray();
    for (const char* label : labels) {
        CFArrayAppendValue(pairs.get(), path({label}).get());
        CFArrayAppendValue(pairs.get(), matrix::int32Number(kMatrixOpAnd).get());
    }
    return dictionary("labels", pairs.get());
}

TEST(MatrixEditing, MovingAndCopyingSelectedColumnsToTheInsertLine)
{
    struct Case {
        const char* columns;
        std::vector<SInt32> selected;
        SInt32 line;
        bool copy;
        const char* after;
        std::vector<SInt32> selected_after;
    };
    const Case cases[] = {
        {"ABCDEF", {1, 2}, 5, false, "ADEBCF", {3, 4}},
        {"ABCDEF", {3, 5}, 1, false, "ADFBCE", {1, 2}},
        {"ABCDEFG", {2, 4}, 6, false, "ABDFCEG", {4, 5}},
        {"ABCDEF", {5, 1}, 3, false, "ACBFDE", {2, 3}},   // selection order does not reorder the block
        {"ABCDEF", {4, 5}, 1, true, "AEFBCDEF", {1, 2}},
        {"ABC", {0}, 3, true, "ABCA", {3}},
    };
    for (const Case& c : cases) {
        MATRIX__View m;
        fill(m, c.columns);
        for (SInt32 i : c.selected)
            m.select.add_column(i);
        m.column_insert_line = c.line;
        c.copy ? m.copy_selected_columns() : m.move_selected_columns();
        EXPECT_EQ(order(m), c.after) << c.columns << " line " << c.line;
        EXPECT_EQ(selectedColumns(m), c.selected_after) << c.columns << " line " << c.line;
        EXPECT_EQ(m.column_insert_line, -1);
    }
}

TEST(MatrixEditing, SwappedMovesTheRawRowsShownAsColumns)
{
    MATRIX__View m;
    fill(m, "AB");
    m.swap = m.select.swapped = true;
    m.select.add_column(0);
    m.column_insert_line = 3;
    m.move_selected_columns();
    EXPECT_EQ(utf8(m.get_Row_name(m.get_raw_Row(2))), "r1");
    EXPECT_EQ(order(m), "r2r3r1");
}

TEST(MatrixEditing, InsertLinesNeverTouchWhatIsMoved)
{
    struct Case {
        std::vector<SInt32> selected;
        std::vector<SInt32> dragged;
        SInt32 p;
        bool force;
        SInt32 line;
    };
    const Case cases[] = {
        {{2}, {}, 3, false, -1},   // just after a selected column
        {{2}, {}, 2, false, -1},
        {{2}, {}, 3, true, 3},
        {{2}, {}, 5, false, 5},
        {{}, {}, 99, false, 6},    // clamped to the shown count
        {{}, {}, -4, true, -1},
        {{0}, {3}, 4, false, -1},  // a drag wins over the selection
        {{0}, {3}, 1, false, 1},
        {{}, {-1, 3}, 4, false, 4},
    };
    for (const Case& c : cases) {
        MATRIX__View m;
        fill(m, "ABCDEF");
        for (SInt32 i : c.selected)
            m.select.add_column(i);
        m.set_drag_empty();
        for (SInt32 d : c.dragged)
            m.add_drag(d);
        m.set_column_line(c.p, c.force);
        EXPECT_EQ(m.column_insert_line, c.line) << "p " << c.p;
    }
}

TEST(MatrixEditing, TermsDroppedOnAColumnHeaderAddOnlyNewLabels)
{
    MATRIX__View m;
    m.add_column_with_label(path({"Pass"}).get());
    m.add_column_with_label(path({"Shot"}).get());
    m.column_highlight = 1;
    EXPECT_TRUE(m.move_dragged_organiser_data_into_column(termData({"Shot", "Tackle"}).get()));
    EXPECT_EQ(terms(m, m.get_raw_Column(1)), (std::vector<std::string>{"Shot", "Tackle"}));
    EXPECT_EQ(m.column_highlight, -1);

    m.column_highlight = -1;
    EXPECT_FALSE(m.move_dragged_organiser_data_into_column(termData({"Goal"}).get()));
    m.column_highlight = 5;   // beyond the columns: nothing
    EXPECT_FALSE(m.move_dragged_organiser_data_into_column(termData({"Goal"}).get()));
    EXPECT_EQ(terms(m, m.get_raw_Column(0)), std::vector<std::string>{"Pass"});
}

TEST(MatrixEditing, ColumnsDroppedInTheOrganiserStripBecomeTerms)
{
    MATRIX__View m;
    fill(m, "AB");
    m.add_label_to_organiser(path({"X"}).get(), kMatrixOpAnd, 1);   // no current column yet: refused
    m.select.column(0);
    auto columns = matrix::newArray();
    for (const char* name : {"C", "D", "A"})
        CFArrayAppendValue(columns.get(), column({{{name}, 0}}).get());
    CFArrayAppendValue(columns.get(), matrix::newArray().get());   // too short: skipped
    EXPECT_TRUE(m.copy_dragged_column_data_into_organiser(dictionary("columns", columns.get()).get(), 0));
    // Each goes to position 1, so they stand in reverse order; A is term 0 already.
    EXPECT_EQ(terms(m, m.get_raw_Column(0)), (std::vector<std::string>{"A", "D", "C"}));
    EXPECT_FALSE(m.copy_dragged_column_data_into_organiser(dictionary("rows", columns.get()).get(), 1));
}

TEST(MatrixEditing, TermsDraggedInsideTheirStripMoveAndKeepTheMainLabelFirst)
{
    MATRIX__View m;
    fill(m, "A");
    m.select.column(0);
    for (const char* label : {"B", "C", "D"})
        m.add_label_to_organiser(path({label}).get(), kMatrixOpAnd, -1);
    m.set_drag_empty();
    m.add_drag(1);   // B is dragged to the end
    m.organiser_drop_active = true;
    EXPECT_TRUE(m.move_dragged_data_in_organiser(termData({"B"}).get(), 4));
    EXPECT_EQ(terms(m, m.get_raw_Column(0)), (std::vector<std::string>{"A", "C", "D", "B"}));

    m.set_drag_empty();
    m.add_drag(0);   // the main label is never removed
    EXPECT_FALSE(m.move_dragged_data_in_organiser(termData({"A"}).get(), 0));
    EXPECT_EQ(terms(m, m.get_raw_Column(0)).front(), "A");
}

}  // namespace
