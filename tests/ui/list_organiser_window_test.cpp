// The plain list organiser: its thirty numbered rows drawn as bands, a click selecting a row, and
// Delete hiding the selection and numbering the rest again.
#include "ui/list_organiser_window.h"

#include "core/window_types.h"
#include "platform/cf/string.h"
#include "platform/toolbox/quickdraw.h"
#include "ui/front_windows.h"

#include <gtest/gtest.h>

#include <cstdlib>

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
