#include "matrix_fixture.h"

namespace matrixtest {
namespace {

SInt32 number(CFTypeRef value)
{
    SInt32 n = -99;
    CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt32Type, &n);
    return n;
}

TEST(MatrixModel, ColumnNamesAreMadeOnceAndReplaced)
{
    auto empty = column({});   // only its preference array
    EXPECT_EQ(utf8(MATRIX__View::get_Column_name(empty.get())), "");
    EXPECT_EQ(MATRIX__View::num_labels(empty.get()), 0);

    struct NameCase {
        CFRef<CFMutableArrayRef> column;
        const char* name;
        const char* shortName;
        SInt32 type;
    };
    const NameCase cases[] = {
        {column({{GO, 0}, {S, 2}}), "Outcome\u25B6Goal AND Shot", "Outcome\u25B6Goal AND Shot", 2},
        {column({{GO, 1}}), "NOT Outcome\u25B6Goal", "NOT Outcome\u25B6Goal", 2},
        {column({{GO, 0}}), "Outcome\u25B6Goal", "Goal", 1},
        {column({{{"Goal"}, 0x20}}), "Goal", "Goal", 3},
        {column({{{"Outcome"}, 0x40}}), "Outcome", "Outcome", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8(MATRIX__View::get_Column_name(c.column.get())), c.name);
        EXPECT_EQ(utf8(MATRIX__View::get_Column_name_short(c.column.get())), c.shortName);
        EXPECT_EQ(MATRIX__View::get_Column_type(c.column.get()), c.type);
    }
    MATRIX__View::set_Column_name(cases[0].column.get(), text("Mine").get());
    CFArrayRef prefs = MATRIX__View::get_Prefs(cases[0].column.get());
    EXPECT_EQ(CFArrayGetCount(prefs), 2);
    EXPECT_EQ(utf8(MATRIX__View::get_Column_name(cases[0].column.get())), "Mine");
}

TEST(MatrixModel, OrganiserTermsGetTheirOperations)
{
    MATRIX__View matrix;
    matrix.add_column_with_label(path(S).get());
    matrix.select.column(0);
    matrix.add_label_to_organiser(path(GO).get(), 0, 1);            // AND at a later position
    matrix.add_labels_to_organiser(text("Goal").get(), 3, 2);        // label group OR
    matrix.add_labels_to_organiser(text("Miss").get(), 0, 3);        // label group AND
    matrix.add_label_to_organiser(path(GP).get(), 1, -1);           // appended
    matrix.add_label_to_organiser(path(MO).get(), 0, 0);            // term 0 keeps none
    CFArrayRef c = matrix.get_raw_Column(0);
    std::vector<SInt32> ops;
    for (SInt32 n = 0; n < MATRIX__View::num_labels(c); ++n)
        ops.push_back(MATRIX__View::get_operation(c, n));
    EXPECT_EQ(ops, (std::vector<SInt32>{0, 0, 2, 0x23, 0x22, 1}));
    EXPECT_EQ(utf8(MATRIX__View::get_Column_name(c)),
              "Outcome\u25B6Miss Shot AND Outcome\u25B6Goal OR Goal AND Miss NOT Penalty\u25B6Goal");
    matrix.add_label_to_organiser(path(S).get(), 0, 9);   // beyond the end: refused
    EXPECT_EQ(MATRIX__View::num_labels(c), 6);
}

TEST(MatrixModel, TheCurrentColumnIsTheLastSelectedLine)
{
    MATRIX__View matrix;
    matrix.add_column_with_label(path(S).get());
    matrix.add_row(text("Attack").get(), nullptr);
    matrix.select.add_column(0);
    matrix.select.add_row(0);
    EXPECT_EQ(matrix.get_Organiser_column(), nullptr);
    EXPECT_EQ(utf8(matrix.get_Organiser_Name()), "Attack");
}

TEST(MatrixModel, RowsAreFoundByIdThenByNameWithoutId)
{
    MATRIX__View matrix;
    matrix.add_row(text("Pass").get(), text("id-1").get());
    matrix.add_row(text("Shot").get(), nullptr);
    matrix.add_row(text("Shot").get(), text("id-3").get());
    EXPECT_TRUE(matrix.row_exists(text("Other").get(), text("id-1").get()));
    EXPECT_TRUE(matrix.row_exists(text("Shot").get(), text("id-9").get()));
    EXPECT_FALSE(matrix.row_exists(text("Pass").get(), text("id-9").get()));

    matrix.update_row_name(text("Shot").get(), text("id-3").get(), text("Attempt").get());
    EXPECT_EQ(utf8(matrix.get_Row_name(2)), "Attempt");
    EXPECT_EQ(utf8(matrix.get_Row_name(1)), "Shot");
}

TEST(MatrixModel, PathComparisons)
{
    EXPECT_TRUE(MATRIX__View::instance_group_equal(path(GO).get(), path({"Outcome"}).get()));
    EXPECT_FALSE(MATRIX__View::instance_group_equal(path({"Outcome"}).get(), path(GO).get()));
    EXPECT_EQ(MATRIX__View::get_Label_name_at_depth(path(GO).get(), 2), nullptr);
    MATRIX__View matrix;
    matrix.add_column_with_label(path(GO).get());
    EXPECT_TRUE(matrix.instance_label_exists(path(GO).get()));
    EXPECT_FALSE(matrix.instance_label_exists(path({"Goal"}).get()));
    EXPECT_FALSE(matrix.instance_label_exists(path({"goal", "Outcome"}).get()));
}

TEST(MatrixModel, ValuesReadThroughSwapAndOutsideTheCountAsZero)
{
    MATRIX__View matrix;
    for (const char* name : {"A", "B", "C"})
        matrix.add_column_with_label(path({name}).get());
    matrix.add_row(text("X").get(), nullptr);
    matrix.add_row(text("Y").get(), nullptr);
    matrix.values = {1, 2, 3, 4, 5, 6};   // column-major: A = (1, 2), B = (3, 4), C = (5, 6)
    matrix.counted_columns = 3;
    matrix.counted_rows = 2;
    EXPECT_EQ(matrix.get_Value(1, 1), 4);
    EXPECT_EQ(matrix.get_RowTotal(0), 9);
    EXPECT_EQ(matrix.get_ColumnTotal(2), 11);
    matrix.add_row(text("Z").get(), nullptr);
    EXPECT_EQ(matrix.get_Value(0, 2), 0);   // added after the count
    matrix.set_raw_Value(0, 2, 9);          // outside the counted table: refused
    EXPECT_EQ(matrix.get_raw_Value(0, 2), 0);

    matrix.swap = true;
    EXPECT_EQ(matrix.num_columns(), 3);   // the raw rows
    EXPECT_EQ(utf8(matrix.get_Column_name(0)), "X");
    EXPECT_EQ(matrix.get_Value(1, 2), 6);
    EXPECT_EQ(matrix.get_ColumnTotal(0), 9);
    matrix.row_totals = {20, 30};
    EXPECT_EQ(matrix.get_ColumnTotal(1), 30);
    EXPECT_EQ(number(CFArrayGetValueAtIndex(MATRIX__View::get_Prefs(matrix.get_raw_Row(0)), 0)), 7);
}

}  // namespace
}  // namespace matrixtest
