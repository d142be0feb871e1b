#include "matrix_fixture.h"

namespace matrixtest {
namespace {

using Sorting = MatrixTest;

std::vector<std::string> columnNames(const MATRIX__View& matrix)
{
    std::vector<std::string> names;
    for (SInt32 c = 0; c < matrix.num_raw_columns(); ++c)
        names.push_back(utf8(MATRIX__View::get_Column_name(matrix.get_raw_Column(c))));
    return names;
}

std::vector<std::string> rowNames(const MATRIX__View& matrix)
{
    std::vector<std::string> names;
    for (SInt32 r = 0; r < matrix.num_raw_rows(); ++r)
        names.push_back(utf8(MATRIX__View::get_Row_name(matrix.get_raw_Row(r))));
    return names;
}

struct ColumnSortCase {
    const char* name;
    SInt32 type;
    std::vector<CFRef<CFMutableArrayRef>> columns;
    std::vector<std::string> expected;
};

TEST(MatrixSorting, ColumnOrders)
{
    std::vector<ColumnSortCase> cases;
    cases.push_back({"names ignore case", 1, {column({{S, 0}}), column({{{"goal"}, 0}}), column({{{"Attack"}, 0}})},
                     {"Attack", "goal", "Shot"}});
    cases.push_back({"descending reverses", 2, {column({{S, 0}}), column({{{"goal"}, 0}}), column({{{"Attack"}, 0}})},
                     {"Shot", "goal", "Attack"}});
    cases.push_back({"same names by group", 1, {column({{GP, 0}}), column({{{"Goal", "Open play"}, 0}})},
                     {"Open play\u25B6Goal", "Penalty\u25B6Goal"}});
    cases.push_back({"label order puts Goal first", 1, {column({{{"Shot", "Attempt"}, 0}}), column({{GO, 0}})},
                     {"Outcome\u25B6Goal", "Attempt\u25B6Shot"}});
    cases.push_back({"group order compares groups first", 3, {column({{GO, 0}}), column({{{"Shot", "Attempt"}, 0}})},
                     {"Attempt\u25B6Shot", "Outcome\u25B6Goal"}});
    cases.push_back({"complex columns last, by name", 3,
                     {column({{S, 0}, {GO, 2}}), column({{GO, 1}}), column({{{"Outcome"}, 0x40}}), column({{MO, 0}}),
                      column({{GO, 0}})},
                     {"Outcome\u25B6Goal", "Outcome\u25B6Miss", "Outcome", "NOT Outcome\u25B6Goal",
                      "Shot AND Outcome\u25B6Goal"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MATRIX__View matrix;
        for (const auto& col : c.columns)
            CFArrayAppendValue(matrix.columns.get(), col.get());
        matrix.select.add_column(0);
        matrix.sort_matrix(c.type);
        EXPECT_EQ(columnNames(matrix), c.expected);
        EXPECT_FALSE(matrix.select.is_anything_selected());
        EXPECT_TRUE(matrix.selection_changed);
    }
}

// Equal keys keep their order ascending and come out reversed descending.
TEST(MatrixSorting, TiesAreStable)
{
    MATRIX__View matrix;
    for (const char* name : {"b", "A", "a", "B"})
        matrix.add_row(text(name).get(), nullptr);
    matrix.sort_matrix(5);
    EXPECT_EQ(rowNames(matrix), (std::vector<std::string>{"A", "a", "b", "B"}));
    matrix.sort_matrix(6);
    EXPECT_EQ(rowNames(matrix), (std::vector<std::string>{"B", "b", "a", "A"}));
    matrix.sort_matrix(9);   // unknown: nothing moves
    EXPECT_EQ(rowNames(matrix), (std::vector<std::string>{"B", "b", "a", "A"}));
}

TEST_F(Sorting, ColourOrderTakesTimelineColoursLightFirst)
{
    const std::pair<const char*, RGBColor> colours[] = {
        {"Black", {0, 0, 0}}, {"Grey", {50000, 50000, 50000}}, {"White", {65535, 65535, 65535}},
        {"Red", {65535, 0, 0}}, {"Blue", {0, 0, 65535}}};
    MATRIX__View matrix;
    matrix.timeline_number = timeline.window_unique_number();
    for (SInt32 i = 0; i < 5; ++i) {
        timeline.Add_Row();
        timeline.Set_Row_Name_cf(i + 1, text(colours[i].first).get(), 1);
        timeline.Set_Row_Colour_v2(i + 1, colours[i].second.red / 65535.0, colours[i].second.green / 65535.0,
                                   colours[i].second.blue / 65535.0);
        matrix.add_row(text(colours[i].first).get(), nullptr);
    }
    matrix.add_row(text("Nowhere").get(), nullptr);   // no colour anywhere: last
    matrix.sort_matrix(7);
    EXPECT_EQ(rowNames(matrix), (std::vector<std::string>{"White", "Grey", "Red", "Blue", "Black", "Nowhere"}));
    // The timeline's colour is now stored in the row.
    RGBColor stored{};
    timeline.Set_Row_Colour_v2(3, 0.0, 0.0, 0.0);
    matrix.timeline_number = -1;
    ASSERT_TRUE(matrix.row_colour(matrix.get_raw_Row(0), stored));
    EXPECT_EQ(stored.red, 65535);
}

}  // namespace
}  // namespace matrixtest
