// The plain list organiser: its thirty numbered rows drawn as bands, a click selecting a row, and
// Delete hiding the selection and numbering the rest again.
#include "ui/windows/list_organiser_window.h"

#include "core/window_types.h"
#include "platform/cf/string.h"
#include "platform/toolbox/quickdraw.h"
#include "ui/windows/front_windows.h"
#include "ui/undo_dispatcher.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class PlainListOrganiser : public testing::Test {
protected:
    ~PlainListOrganiser() override
    {
        if (IsValidWindowPtr(window_))
            NSWindow::fromWindowRef(window_)->close();
    }
    BASE_List_Organiser_Window* open()
    {
        window_ = Do_new_BASE_List_Organiser();
        return window_ ? dynamic_cast<BASE_List_Organiser_Window*>(BASE_Class_::of(window_)) : nullptr;
    }
    std::vector<std::string> texts(const BASE_List_Organiser_Window& list, SInt32 count) const
    {
        std::vector<std::string> shown;
        for (SInt32 r = 1; r <= count; ++r)
            shown.push_back(static_cast<const ROW_Text_class*>(list.Get_Row_Base(r))->text.substr(11));
        return shown;
    }
    RGBColor pixel(SInt16 h, SInt16 v) const
    {
        SetPortWindowPort(window_);
        RGBColor colour{};
        GetCPixel(h, v, &colour);
        return colour;
    }

    NSAutoreleasePool pool_;
    WindowRef window_ = nullptr;
};

}  // namespace

TEST_F(PlainListOrganiser, OpensWithThirtyNumberedRowsAndHidesTheSelectedOnDelete)
{
    BASE_List_Organiser_Window* list = open();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(CFStringToUTF8(NSWindow::fromWindowRef(window_)->title()), "BASE list organizer");
    ASSERT_EQ(list->Nu_Rows(), 30);
    EXPECT_EQ(static_cast<const ROW_Text_class*>(list->Get_Row_Base(30))->text, "Row string 30");
    EXPECT_EQ(list->Get_last_visible_row_number(), 30);

    const Rect third = list->Get_Row_Rect(3);
    const auto middle = static_cast<SInt16>((third.top + third.bottom) / 2);
    const auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
    EXPECT_PRED2(near, pixel(static_cast<SInt16>(third.right - 20), middle).red >> 8, 53000 >> 8) << "an unselected band";
    list->Handle_Click_in_Display_Area({middle, static_cast<SInt16>(third.left + 100)});
    EXPECT_EQ(list->Get_Row_Selection(3), 1);
    EXPECT_EQ(list->Count_Visible_Selected_Rows(), 1);
    const RGBColor selected = BASE_List_Organiser_Window::Selected_Row_Colour();
    ASSERT_GT(selected.blue, selected.red + 5000) << "a highlight, not a grey";
    const RGBColor shown = pixel(static_cast<SInt16>(third.right - 20), middle);
    EXPECT_PRED2(near, shown.red >> 8, selected.red >> 8) << "the selected band";
    EXPECT_PRED2(near, shown.blue >> 8, selected.blue >> 8) << "the selected band";

    list->Do_Key_Down(8, 0);
    EXPECT_EQ(list->Is_Row_Visible(3), 0);
    EXPECT_EQ(list->Get_Row_Base(4)->number, 3);
    EXPECT_EQ(list->Get_last_visible_row_number(), 29);
    list->Make_Invisible_Rows_Visible();
    EXPECT_EQ(list->Get_Row_Base(4)->number, 4);
}

// Delete hides the selected rows undoably; a recorded reorder purges hidden rows and undoes back
// to the numbers the rows showed; a closed list is no longer found for its window.
TEST_F(PlainListOrganiser, HiddenRowsAndReordersUndo)
{
    BASE_List_Organiser_Window* list = open();
    ASSERT_NE(list, nullptr);
    SelectWindow(window_);
    EXPECT_EQ(BASE_LIST_Organiser_of_Window(window_), list);
    list->Set_Row_Selection(3, 1);
    list->Set_Row_Selection(5, 1);
    list->Do_Key_Down(8, 0);
    EXPECT_EQ(g_last_undo_action, kUndoListRowsHidden);
    EXPECT_EQ(list->Get_last_visible_row_number(), 28);
    EXPECT_EQ(Undo_last_Thing(), 0);
    EXPECT_EQ(list->Get_last_visible_row_number(), 30);
    EXPECT_EQ(list->Get_Row_Base(5)->number, 5);

    list->Deselect_All_Rows();
    list->Set_Row_Selection(2, 1);
    list->Do_Key_Down(8, 0);
    Prepare_Undo(kUndoListRowsReordered, window_);
    ASSERT_EQ(list->Nu_Rows(), 29) << "the hidden row is deleted for good";
    list->Set_Row_Selection(1, 1);
    list->Set_Row_Selection(3, 1);
    list->Move_All_SELECTED_ROWs_after_Row(5);
    EXPECT_EQ(texts(*list, 5), (std::vector<std::string>{"3", "5", "6", "1", "4"}));
    EXPECT_EQ(Undo_last_Thing(), 0);
    EXPECT_EQ(texts(*list, 5), (std::vector<std::string>{"1", "3", "4", "5", "6"}));
    EXPECT_EQ(list->Get_Row_Base(5)->number, 5);

    NSWindow::fromWindowRef(window_)->close();
    EXPECT_EQ(BASE_LIST_Organiser_of_Window(window_), nullptr);
    Print_front_list_organiser_info();
}
