#include "ui/dialogs/dialog_file_list.h"

#include "tests/ui/fake_windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr SInt16 kListItem = 3;

FSSpec specNamed(const char* name, SInt32 parent = 7)
{
    FSSpec spec{};
    spec.vRefNum = -100;
    spec.parID = parent;
    spec.name[0] = static_cast<unsigned char>(std::strlen(name));
    std::memcpy(spec.name + 1, name, spec.name[0]);
    return spec;
}

std::string nameOf(const Dialog_List_Class__& list, SInt32 row)
{
    char bytes[64] = {0};
    CFStringGetCString(list.Row_Display_Name(row).get(), bytes, sizeof bytes, kCFStringEncodingUTF8);
    return bytes;
}

class DialogFileList : public FakeWindows {
protected:
    DialogFileList()
    {
        list_.Link_Dialog_Item_To_list_class_and_INITIALISE(dialog_.get(), kListItem);
        list_.row_height = 15;
    }

    void add(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            list_.Set_Dialog_List_Row_FSSpec_and_FSRef(list_.Add_Row_to_Dialog_List(), specNamed(name), FSRef{});
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> shown;
        for (SInt32 row = 1; row <= list_.count; ++row)
            shown.push_back(nameOf(list_, row));
        return shown;
    }

    std::unique_ptr<DialogRecord> dialog_ = std::make_unique<DialogRecord>(Dialog_Description{
        u"Combine",
        Rect{100, 100, 300, 400},
        {{kButtonDialogItem, Rect{160, 220, 180, 290}, u"OK"},
         {kButtonDialogItem, Rect{160, 130, 180, 200}, u"Cancel"},
         {kUserDialogItem, Rect{10, 10, 50, 210}, u""}}});
    Dialog_List_Class__ list_;
};

TEST_F(DialogFileList, RowsSortByNameIgnoringCaseWithNumbersAsNumbers)
{
    add({"Game 10", "game 2", "Game 1"});
    EXPECT_EQ(list_.Sort_Alphabetically_from_item_to_item(1, 3), 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"Game 1", "game 2", "Game 10"}));

    EXPECT_EQ(list_.Sort_Alphabetically_from_item_to_item(3, 3), -1);
    EXPECT_EQ(list_.Sort_Alphabetically_from_item_to_item(0, 2), -1);
}

TEST_F(DialogFileList, RowsAreFoundMovedRemovedAndSelected)
{
    add({"Final", "Semi", "Quarter"});
    EXPECT_EQ(list_.Does_Row_in_List_Contain(specNamed("SEMI")), 2) << "names compare ignoring case";
    EXPECT_EQ(list_.Does_Row_in_List_Contain(specNamed("Semi", 8)), 0) << "another folder";

    EXPECT_EQ(list_.Move_Row_to_end_of_List(1), 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"Semi", "Quarter", "Final"}));
    EXPECT_EQ(list_.Remove_Row_from_Dialog_List(2), 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"Semi", "Final"}));
    for (SInt32 bad : {0, 3, -1}) {
        EXPECT_EQ(list_.Remove_Row_from_Dialog_List(bad), -1) << bad;
        EXPECT_EQ(list_.Set_Row_Selection(bad, 1), -1) << bad;
        EXPECT_EQ(list_.Get_Row_Selection(bad), 0) << bad;
    }
    EXPECT_EQ(list_.count, 2);

    list_.Set_Row_Selection(2, 5);
    EXPECT_EQ(list_.Get_Row_Selection(2), 1);
    list_.Set_Row_Selection(2, -3);
    EXPECT_EQ(list_.Get_Row_Selection(2), 0);
    list_.Set_All_Rows_Selections(1);
    EXPECT_EQ(list_.Get_Row_Selection(1) + list_.Get_Row_Selection(2), 2);

    // Row 2 lies 15 pixels below row 1, from the list's left edge + 1 to 16 pixels short of its right.
    EXPECT_EQ(list_.Get_Row_Clicked_In(Point{27, 20}), 2);
    EXPECT_EQ(list_.Get_Row_Clicked_In(Point{27, 200}), 0) << "over the scroll bar";
    EXPECT_EQ(list_.Get_Row_Clicked_In(Point{45, 20}), 0) << "below the last row";

    EXPECT_EQ(list_.Select_Row_Clicked_In(Point{12, 20}), 1);
    EXPECT_EQ(list_.Get_Row_Selection(1) * 10 + list_.Get_Row_Selection(2), 10) << "only the clicked row";
    EXPECT_EQ(dialog_->takeItemHit(), kListItem);
}

TEST_F(DialogFileList, ScrollingMovesTheBarFromStartToEnd)
{
    // A 40-pixel item shows 31 pixels of 15-pixel rows.
    const Rect adjusted = list_.Get_Adjusted_User_Item_Rect();
    EXPECT_EQ(adjusted.bottom - adjusted.top, 31);

    add({"A"});
    list_.Scroll_UP_DOWN(true);
    EXPECT_EQ(list_.scroll_offset, 0) << "rows that fit do not scroll";
    list_.Scroll_UP_DOWN(false);
    EXPECT_EQ(list_.scroll_offset, 0);

    add({"B", "C", "D", "E"});
    list_.Update_Vertical_ScrollBar();
    EXPECT_EQ(list_.scroll_value, 1);
    EXPECT_EQ(list_.scroll_maximum, 10000);
    for (int step = 0; step < 10; ++step)
        list_.Scroll_UP_DOWN(true);
    EXPECT_EQ(list_.scroll_offset, -45);
    EXPECT_EQ(list_.scroll_value, 10000);

    list_.Scroll_Row_into_View_as_required(1);
    EXPECT_EQ(list_.scroll_offset, 0);
    EXPECT_EQ(list_.Scroll_Row_into_View_as_required(9), -1);
}

TEST_F(DialogFileList, AnUnlinkedListHasNoRectangles)
{
    Dialog_List_Class__ unlinked;
    unlinked.Add_Row_to_Dialog_List();
    Rect bar{1, 1, 1, 1};
    unlinked.Get_Rect_Vertical_scroll_bar(bar);
    EXPECT_EQ(bar.right - bar.left, 0);
    EXPECT_EQ(unlinked.Get_Rect_for_Dialog_List_Row(1).bottom, 0);
    EXPECT_EQ(unlinked.Link_Dialog_Item_To_list_class_and_INITIALISE(nullptr, 1), -1);
    EXPECT_EQ(unlinked.Link_Dialog_Item_To_list_class_and_INITIALISE(dialog_.get(), 0), -1);
}

}  // namespace
