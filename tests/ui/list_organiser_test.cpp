#include "ui/list_organiser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class NamedRow : public ROW_Base_class {
public:
    explicit NamedRow(char name) : name(name) {}
    char name;
};

// A list of rows named by the letters, the upper-case ones selected.
std::unique_ptr<BASE_LIST_Organiser_Class__> listOf(const std::string& rows)
{
    auto list = std::make_unique<BASE_LIST_Organiser_Class__>();
    for (char c : rows) {
        auto row = std::make_unique<NamedRow>(static_cast<char>(std::tolower(c)));
        row->selected = std::isupper(c) ? 1 : 0;
        list->Append_Row(std::move(row));
    }
    return list;
}

std::string namesOf(const BASE_LIST_Organiser_Class__& list)
{
    std::string names;
    for (SInt32 n = 1; n <= list.Nu_Rows(); ++n)
        names += static_cast<const NamedRow*>(list.Get_Row_Base(n))->name;
    return names;
}

}  // namespace

TEST(ListOrganiser, SelectedRowsMoveTogetherAfterTheAnchorRow)
{
    struct Case {
        const char* what;
        const char* rows;
        SInt32 drop;
        const char* moved;
    };
    const Case cases[] = {
        {"after the last row", "aBcDe", 5, "acebd"},
        {"above every row", "aBcDe", 0, "bdace"},
        {"onto a selected row: after the row above it", "aBcDe", 4, "acbde"},
        {"onto the first row when it is selected: to the top", "ABcde", 1, "abcde"},
        {"a drop beyond the rows", "Abcde", 9, "bcdea"},
    };
    for (const Case& c : cases) {
        auto list = listOf(c.rows);
        list->Move_All_SELECTED_ROWs_after_Row(c.drop);
        EXPECT_EQ(namesOf(*list), c.moved) << c.what;
    }
    auto list = listOf("aBcDe");
    list->Move_All_SELECTED_ROWs_after_Row(5);
    EXPECT_EQ(list->Get_Row_Base(4)->top, 3 * list->Get_Row_Height(1)) << "the tops follow the new order";
}

TEST(ListOrganiser, VisibleRowsAreNumberedAndAReorderSortsBackByRememberedNumbers)
{
    auto list = listOf("abcde");
    list->Set_Row_Visiblility(1, 0);
    list->Set_Row_Visiblility(5, 0);
    list->Recalculate_row___Tops_Numbers();
    struct Case {
        SInt32 row, number;
    };
    for (const Case c : {Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{4, 3}, Case{5, 0}})
        EXPECT_EQ(list->Get_Row_Base(c.row)->number, c.number) << c.row;
    EXPECT_EQ(list->Get_first_visible_row_absolute(), 2);
    EXPECT_EQ(list->Get_last_visible_row_absolute(), 4);
    EXPECT_EQ(list->Get_first_visible_row_number(), 1);
    EXPECT_EQ(list->Get_last_visible_row_number(), 3);

    list->Permanently_delete_Invisible_Rows();
    list->Set_Remembered_Row_Numbers_To_visible_Row_Numbers();
    list->Move_Row_from_to(1, 3);
    list->Move_Row_from_to(2, 1);
    ASSERT_EQ(namesOf(*list), "dcb");
    EXPECT_EQ(list->Sort_Rows_Ascending_By_Remembered_Row_Number(), 0);
    EXPECT_EQ(namesOf(*list), "bcd");

    auto empty = listOf("");
    EXPECT_EQ(empty->Get_first_visible_row_absolute(), 0);
    EXPECT_EQ(empty->Get_last_visible_row_number(), 0);
    EXPECT_EQ(empty->Sort_Rows_Ascending_By_Remembered_Row_Number(), 0);
}
