#include "analysis/matrix/matrix_select.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

struct Fixture {
    bool changed = false;
    MATRIX__Select select;
    Fixture() { select.owner_changed_flag = &changed; }
};

TEST(MatrixSelect, SettingReplacesOrKeepsTheSelection)
{
    Fixture f;
    f.select.add_column(2);
    f.select.add_column(3);
    f.changed = false;
    f.select.column(3);   // already one of the selected columns: nothing changes
    EXPECT_EQ(f.select.get_selected_column_count(), 2);
    EXPECT_FALSE(f.changed);
    f.select.column(4);
    EXPECT_EQ(f.select.get_selected_column_count(), 1);
    EXPECT_EQ(f.select.get_first_selected_column(), 4);

    f.select.cell(2, 5);
    f.changed = false;
    f.select.cell(2, 5);   // the same cell still empties first and flags
    EXPECT_TRUE(f.changed);
    EXPECT_EQ(f.select.entries().size(), 1u);

    f.select.clear();
    f.select.add_row(1);
    f.select.add_cell(1, 1);   // covered by the row
    EXPECT_EQ(f.select.entries().size(), 1u);
}

TEST(MatrixSelect, SwappedSelectionsStoreRawIndices)
{
    Fixture f;
    f.select.swapped = true;
    f.select.add_column(2);
    EXPECT_EQ(f.select.get_selected_raw_row(0), 2);
    EXPECT_EQ(f.select.get_selected_raw_column(0), -1);
    EXPECT_TRUE(f.select.is_column_selected(2));
    EXPECT_TRUE(f.select.is_anything_in_column_selected(2));
}

TEST(MatrixSelect, OrganiserItemsReplaceOnlyTheFirst)
{
    Fixture f;
    f.select.add_column(0);
    f.select.add_organiser(1);
    f.select.add_organiser(2);
    f.changed = false;
    f.select.organiser(4);
    EXPECT_FALSE(f.changed);
    EXPECT_FALSE(f.select.is_organiser_selected(1));
    EXPECT_TRUE(f.select.is_organiser_selected(2));
    EXPECT_TRUE(f.select.is_organiser_selected(4));
    EXPECT_TRUE(f.select.is_column_selected(0));
    EXPECT_EQ(f.select.get_sorted_selected_organiser(0), 2);
}

TEST(MatrixSelect, LastSelectedLinesWalkBackwards)
{
    Fixture f;
    f.select.add_column(3);
    f.select.add_row(2);
    EXPECT_EQ(f.select.get_last_selected_raw_column(), -1);
    EXPECT_EQ(f.select.get_last_selected_raw_row(), 2);
    bool isColumn = true;
    EXPECT_EQ(f.select.get_last_selected_row_or_column(isColumn), 2);
    EXPECT_FALSE(isColumn);
    f.select.clear();
    f.select.add_row(7);
    EXPECT_TRUE(f.select.is_anything_in_column_selected(7));   // a whole row touches every column
}

// Columns 1 and 2 and row 0 of 3 x 2, in that order: intersection mode.
TEST(MatrixSelect, AllSelectedCellsInIntersectionMode)
{
    Fixture f;
    f.select.add_column(1);
    f.select.add_column(2);
    f.select.add_row(0);
    std::vector<std::tuple<SInt32, SInt32, SInt32>> cells;
    SInt32 c = -1;
    SInt32 r = -1;
    for (SInt32 n = 0, code; (code = f.select.get_all_selected_cell(n, c, r, 3, 2)) != 0; ++n)
        cells.emplace_back(c, r, code);
    const std::vector<std::tuple<SInt32, SInt32, SInt32>> expected{{1, 0, 2}, {1, 1, 1}, {2, 0, 2}, {2, 1, 1}, {0, 0, 1}};
    EXPECT_EQ(cells, expected);
    EXPECT_FALSE(f.select.is_all_selected_cell(1, 1, true));
    EXPECT_TRUE(f.select.is_all_selected_cell(1, 1, false));
}

TEST(MatrixSelect, ACellCoveredByALaterColumnIsEnumeratedOnce)
{
    Fixture f;
    f.select.add_cell(0, 1);
    f.select.add_column(0);
    SInt32 c = -1;
    SInt32 r = -1;
    SInt32 count = 0;
    while (f.select.get_all_selected_cell(count, c, r, 2, 2) != 0)
        ++count;
    EXPECT_EQ(count, 2);
}

TEST(MatrixSelect, RestoreReturnsToTheSnapshotAndFlags)
{
    Fixture f;
    f.select.cell(0, 0);
    f.select.save_state();
    f.select.add_cell(1, 1);
    f.select.add_cell(2, 2);
    f.select.add_cell(3, 3);
    f.changed = false;
    f.select.restore_state();
    EXPECT_TRUE(f.changed);
    EXPECT_EQ(f.select.entries(), (MATRIX__Select_Entries{{0, 0, -1}}));
}

}  // namespace
