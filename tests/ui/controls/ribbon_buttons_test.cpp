// Ribbon buttons in an offscreen search window: defined from the blank button image, drawn up,
// pressed and dimmed, with their names and a widened shape (checked by reading the window's
// pixels), laid out, hidden and shown.
#include "analysis/search_window.h"
#include "core/host_windows.h"
#include "ui/dialogs/floating_dialog.h"
#include "ui/controls/ribbon_buttons.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

namespace {

// The blank button image: 24 x 21, transparent around a white square from (2, 2) to (21, 18).
CFStringRef blank() { return CFSTR("BUTTON__BLANK.png"); }

class RibbonButtons : public HostWindows {
protected:
    RibbonButtons()
    {
        window_ = carbonWindow({100, 100, 200, 400});
        WINDOW_LIST_PRV__Add_Window(window_, 10, &search_, 10);
        whiten(window_);
    }

    BUTTONv4_Class* define(SInt32 number, Rect& where, SInt32 centreY = 0)
    {
        return Define_BUTTONv4_PNG(number, PSTR("Play"), window_, 0, blank(), where, centreY, PSTR("Plays"));
    }

    // Grey level of a pixel, 0 to 255.
    int grey(SInt16 h, SInt16 v) { return pixel(window_, h, v).red >> 8; }

    SEARCH_Class__ search_;
    WindowRef window_ = nullptr;
};

TEST_F(RibbonButtons, DefinitionPlacesAndFindsButtons)
{
    Rect where{30, 10, 0, 0};
    BUTTONv4_Class* first = define(1, where);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(where.bottom, 51);   // the caller's rectangle takes the image's size
    EXPECT_EQ(where.right, 34);
    Rect centred{0, 40, 0, 0};
    define(3, centred, 40);
    EXPECT_EQ(centred.top, 30);
    EXPECT_EQ(centred.bottom, 51);

    EXPECT_EQ(Get_Buttonv4_Ptr(window_, 1), first);
    EXPECT_EQ(Get_Number_of_Buttons_v4_in_Window(window_), 3);
    EXPECT_FALSE(Does_Button_Exist(window_, 2));
    EXPECT_FALSE(Does_Button_Exist(window_, 0));
    EXPECT_EQ(Get_Next_Valid_Button_Number(window_, 1, 5), 3);
    EXPECT_EQ(Get_Button_State(window_, 1), 1);
    EXPECT_EQ(Get_Button_State(window_, 2), 0);
    EXPECT_EQ(CFStringToUTF8(first->name_cf), "Play");
    EXPECT_EQ(Define_BUTTONv4_PNG(4, PSTR("x"), window_, 0, CFSTR(""), where, 0, PSTR("")), nullptr);

    // Refused states and stages leave the button as it was.
    EXPECT_EQ(Set_BUTTONv4_State(window_, 1, 4, 1, 0), 0);
    EXPECT_EQ(first->state, 1);
    first->pic_stage = 0;
    first->Dim_Button(1, 0);
    EXPECT_EQ(first->state, 1);

    // A window without ribbon buttons has none.
    WindowRef plain = carbonWindow();
    EXPECT_EQ(Get_Buttonv4_Ptr(plain, 1), nullptr);
    EXPECT_EQ(Get_Number_of_Buttons_v4_in_Window(plain), 0);
}

TEST_F(RibbonButtons, DrawPressAndDim)
{
    Rect where{20, 40, 0, 0};
    ASSERT_NE(define(1, where), nullptr);
    const SInt16 h = 40 + 10, v = 20 + 10;   // inside the white square of the image

    ASSERT_EQ(Draw_Button_v4(window_, 1), 0);
    EXPECT_EQ(grey(h, v), 255);

    EXPECT_EQ(grey(40 + 1, 20 + 1), 30000 >> 8);   // the shape's grown edge: ribbon colour
    EXPECT_EQ(grey(40 + 30, 20 + 10), 255);        // beside the button: untouched

    Set_BUTTONv4_State(window_, 1, 2, 1, 1);
    EXPECT_NEAR(grey(h, v), 153, 2);   // black at 0.4 over white
    EXPECT_EQ(grey(40 + 1, 20 + 1), 30000 >> 8);

    Dim_ButtonV4(window_, 1, 1, 1);
    EXPECT_TRUE(Is_Button_V4_Dimmed(window_, 1));
    EXPECT_NEAR(grey(h, v), 178, 2);   // grey 0.5 at 0.6 over white

    Dim_ButtonV4(window_, 1, 0, 1);
    EXPECT_EQ(grey(h, v), 255);
}

TEST_F(RibbonButtons, NamesAreDrawnAndMeasuredBelowTheButton)
{
    Rect where{20, 40, 0, 0};
    BUTTONv4_Class* button = define(1, where);   // 24 x 21: rows 20 to 41, columns 40 to 64
    ASSERT_NE(button, nullptr);
    const Rect plain = button->Get_BUTTONv4_Surrounding_Rect();
    button->show_name = 1;
    button->name_offset_v = 24;
    const Rect named = button->Get_BUTTONv4_Surrounding_Rect();
    EXPECT_EQ(named.top, plain.top);
    EXPECT_GT(named.bottom, 30 + 24);   // the name's baseline is 24 below the centre, its descent under it
    EXPECT_LT(named.bottom, 30 + 24 + 8);

    ASSERT_EQ(Draw_Button_v4(window_, 1), 0);
    // The name's box lies 4 pixels and the descender below the baseline: about rows 46 to 60.
    int dark = 0, boxGrey = 0;
    for (SInt16 h = named.left; h < named.right; ++h) {
        for (SInt16 v = 46; v < 62; ++v) {
            dark += grey(h, v) < 150;
            boxGrey += grey(h, v) == 234;
        }
    }
    EXPECT_GT(dark, 10);      // the text
    EXPECT_GT(boxGrey, 20);   // its box
    EXPECT_EQ(grey(named.left - 3, 50), 255);
    EXPECT_EQ(grey(40 + 10, 20 + 10), 255);   // the picture is still drawn above it
}

TEST_F(RibbonButtons, ShapeScaleWidensTheShapeToTheRight)
{
    Rect where{20, 40, 0, 0};
    BUTTONv4_Class* button = define(1, where);
    ASSERT_NE(button, nullptr);
    // The image's painted pixels are 20 wide (a transparent edge of 2), the grown shape 22 wide:
    // widened by trunc(5.5) x 2 = 10 pixels, to column 72.
    button->shape_scale = 1.5;
    ASSERT_EQ(Draw_Button_v4(window_, 1), 0);
    const int ribbon = 30000 >> 8;
    EXPECT_EQ(grey(40 + 24 + 8, 20 + 10), ribbon);
    EXPECT_EQ(grey(40 + 24 + 10, 20 + 10), 255);
    EXPECT_EQ(G_Draw_Button_Graphic_X(0, 0, 0, 1), 0);
    EXPECT_EQ(G_Draw_Button_Graphic_X(200, 0, 0, 1), -1);
}

TEST_F(RibbonButtons, ConsecutiveButtonsMoveRightOnlyWhereTooClose)
{
    Rect where{10, 10, 0, 0};
    define(1, where);
    where = {10, 10, 0, 0};
    define(3, where);
    where = {10, 200, 0, 0};
    define(4, where);
    where = {10, 10, 0, 0};
    define(5, where);
    EXPECT_EQ(Separate_CONSECUTIVE_BUTTONv4s(window_, 1, 5, 5), 0);
    struct Case {
        SInt32 number;
        SInt16 left;
    };
    for (const Case c : {Case{1, 10}, Case{3, 10 + 24 + 5}, Case{4, 200}, Case{5, 200 + 24 + 5}}) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(Get_Button_Rect(window_, c.number).left, c.left);
    }
    EXPECT_EQ(Separate_CONSECUTIVE_BUTTONv4s(window_, 6, 9, 5), 0) << "no buttons to walk";
}

TEST_F(RibbonButtons, LayoutHideAndShow)
{
    Rect where{10, 0, 0, 0};
    for (SInt32 number = 1; number <= 3; ++number)
        define(number, where);
    Get_Buttonv4_Ptr(window_, 2)->shown = 0;
    Separate_CONSECUTIVE_BUTTONv4s_exactly(window_, 1, 3, 5, true, false);
    EXPECT_EQ(Get_Button_Rect(window_, 1).left, 5);
    EXPECT_EQ(Get_Button_Rect(window_, 2).left, 5 - 1200);
    EXPECT_EQ(Get_Button_Rect(window_, 3).left, 5 + 24 + 5);

    const Rect before = Get_Button_Rect(window_, 3);
    Draw_Button_v4(window_, 3);
    Hide_Button_V4(window_, 3);
    EXPECT_EQ(Get_Button_Rect(window_, 3).top, before.top - 30000);
    EXPECT_EQ(grey(before.left + 10, before.top + 10), 30000 >> 8);   // its place shows the ribbon
    Show_Button_V4(window_, 3);
    const Rect after = Get_Button_Rect(window_, 3);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(grey(before.left + 10, before.top + 10), 255);   // drawn where it reappears
}

TEST_F(RibbonButtons, FloatingDialogsGiveTheirColour)
{
    Floating_Dialog_Class dialog;
    WindowRef window = carbonWindow();
    WINDOW_LIST_PRV__Add_Window(window, 4, &dialog, 4);
    Rect where{0, 0, 0, 0};
    ASSERT_NE(Define_BUTTONv4_PNG(1, PSTR(""), window, 0, blank(), where, 0, PSTR("")), nullptr);
    const RGBColor colour = Get_Ribbon_Colour(window);
    EXPECT_EQ(colour.blue, dialog.colour.blue);
    Delete_All_BUTTONv4s(dialog.buttons);
}

}  // namespace
