#include "matrix_fixture.h"

#include "platform/cf/plist.h"

namespace matrixtest {
namespace {

// Columns A, B, C and rows X, Y with the values A = (1, 2), B = (3, 4), C = (5, 6).
struct Table {
    MATRIX__View matrix;
    Table()
    {
        for (const char* name : {"A", "B", "C"})
            matrix.add_column_with_label(path({name}).get());
        matrix.add_row(text("X").get(), nullptr);
        matrix.add_row(text("Y").get(), nullptr);
        matrix.values = {1, 2, 3, 4, 5, 6};
        matrix.counted_columns = 3;
        matrix.counted_rows = 2;
    }
};

TEST(MatrixSelectionOutput, TextOfSelections)
{
    struct Case {
        const char* name;
        std::vector<SInt32> columns, rows;
        std::vector<std::pair<SInt32, SInt32>> cells;
        const char* expected;
    };
    const Case cases[] = {
        {"columns and rows: a table with a blank corner", {0, 1}, {0, 1}, {}, "\tA\tB\nX\t1\t3\nY\t2\t4"},
        {"columns alone: names over every row", {2, 0}, {}, {}, "A\tC\n1\t5\n2\t6"},
        {"rows alone: named rows with all values", {}, {1}, {}, "Y\t2\t4\t6"},
        {"cells alone: every value without names", {}, {}, {{1, 1}}, "1\t3\t5\n2\t4\t6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        for (SInt32 i : c.columns)
            t.matrix.select.add_column(i);
        for (SInt32 i : c.rows)
            t.matrix.select.add_row(i);
        for (const auto& [col, row] : c.cells)
            t.matrix.select.add_cell(col, row);
        auto result = CFRef<CFStringRef>::adopt(t.matrix.create_selections_as_cfString(false));
        EXPECT_EQ(utf8(result.get()), c.expected);
    }
}

TEST(MatrixSelectionOutput, OrganiserItemsAsDataStoreNoneAsAnd)
{
    Table t;
    t.matrix.select.column(0);
    t.matrix.add_label_to_organiser(path(S).get(), 3, -1);
    t.matrix.select.add_organiser(1);
    t.matrix.select.add_organiser(0);
    auto data = CFRef<CFDataRef>::adopt(t.matrix.create_selected_organisers_as_data());
    auto plist = CFRef<CFPropertyListRef>::adopt(CFPropertyListCreateWithData(nullptr, data.get(), 0, nullptr, nullptr));
    auto labels = static_cast<CFArrayRef>(CFDictionaryGetValue(static_cast<CFDictionaryRef>(plist.get()), CFSTR("labels")));
    ASSERT_EQ(CFArrayGetCount(labels), 4);
    SInt32 first = 0;
    SInt32 second = 0;
    CFNumberGetValue(static_cast<CFNumberRef>(CFArrayGetValueAtIndex(labels, 1)), kCFNumberSInt32Type, &first);
    CFNumberGetValue(static_cast<CFNumberRef>(CFArrayGetValueAtIndex(labels, 3)), kCFNumberSInt32Type, &second);
    EXPECT_EQ(first, 2);    // item 0 had no operation
    EXPECT_EQ(second, 3);
    auto words = CFRef<CFStringRef>::adopt(t.matrix.create_organisers_as_cfString());
    EXPECT_EQ(utf8(words.get()), "OR Shot A");
}

// The dragged group of a header: the last column's path from the dragged level outwards.
TEST(MatrixSelectionOutput, SelectedColumnsAsDataCarryTheDraggedGroup)
{
    struct Case {
        CFRef<CFMutableArrayRef> column;
        const char* group;
    };
    const Case cases[] = {{column({{{"Goal", "Outcome", "Match"}, 0}}), "[Outcome, Match]"},
                          {column({{{"Outcome", "Match"}, 0x40}}), "[Outcome, Match]"}};
    for (const auto& c : cases) {
        Table t;
        CFArrayAppendValue(t.matrix.columns.get(), c.column.get());
        t.matrix.select.add_column(3);
        t.matrix.select.add_column(1);
        auto data = CFRef<CFDataRef>::adopt(t.matrix.create_selected_columns_as_data(1));
        auto plist = CFRef<CFPropertyListRef>::adopt(CFPropertyListCreateWithData(nullptr, data.get(), 0, nullptr, nullptr));
        auto dictionary = static_cast<CFDictionaryRef>(plist.get());
        EXPECT_EQ(CFArrayGetCount(static_cast<CFArrayRef>(CFDictionaryGetValue(dictionary, CFSTR("columns")))), 2);
        auto group = static_cast<CFArrayRef>(CFDictionaryGetValue(dictionary, CFSTR("group")));
        std::string text = "[";
        for (CFIndex i = 0; i < CFArrayGetCount(group); ++i)
            text += (i ? ", " : "") + utf8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(group, i)));
        EXPECT_EQ(text + "]", c.group);
    }
}

TEST(MatrixSelectionOutput, AnyInstanceSelectedNeedsACountAboveZero)
{
    Table t;
    t.matrix.values = {0, 0, 3, 0, 0, 0};
    t.matrix.select.add_cell(0, 0);
    t.matrix.select.add_cell(2, 1);
    EXPECT_FALSE(t.matrix.is_any_instance_selected());
    t.matrix.select.add_cell(1, 0);
    EXPECT_TRUE(t.matrix.is_any_instance_selected());
}

}  // namespace
}  // namespace matrixtest
