#include "ui/controls/colour_box_chooser.h"

#include "core/window_services.h"
#include "tests/ui/fake_windows.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/quickdraw.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

class PenChooser : public FakeWindows {
protected:
    PenChooser()
    {
        g_last_X_Colour_Picker_box_used_previous_time = 0;
        g_last_Y_Colour_Picker_box_used_previous_time = 0;
    }
    ~PenChooser() override
    {
        g_last_X_Colour_Picker_box_used_previous_time = 0;
        g_last_Y_Colour_Picker_box_used_previous_time = 0;
    }
    static void pointerAt(SInt16 h, SInt16 v)
    {
        OpaqueEventRef moved;
        moved.eventClass = kEventClassMouse;
        moved.eventKind = kEventMouseMoved;
        moved.where = Point{v, h};
        platform::recordInputEvent(moved);
    }
    static Rect content(WindowRef window)
    {
        Rect r{};
        EXPECT_EQ(GetWindowBounds(window, kWindowContentRgn, &r), noErr);
        return r;
    }
    static RGBColor pixel(WindowRef window, SInt16 h, SInt16 v)
    {
        SetPortWindowPort(window);
        RGBColor colour{};
        GetCPixel(h, v, &colour);
        return colour;
    }
    static bool dark(const RGBColor& c) { return c.red < 3000 && c.green < 3000 && c.blue < 3000; }
    static bool light(const RGBColor& c) { return c.red > 62000 && c.green > 62000 && c.blue > 62000; }
};

TEST_F(PenChooser, TheGridWindowSitsAtTheClickWithItsLabelBelow)
{
    New_Drawing_Pen_class chooser(30, 20, 10, RGBColor{65535, 65535, 65535}, Point{100, 200});
    ASSERT_TRUE(chooser.c_Window);
    const Rect grid = content(chooser.c_Window);
    EXPECT_EQ(grid.right - grid.left, 303);
    EXPECT_EQ(grid.bottom - grid.top, 203);
    EXPECT_EQ(grid.left, 200);
    EXPECT_EQ(grid.top, 100);
    ASSERT_TRUE(chooser.c_Label_Window);
    const Rect label = content(chooser.c_Label_Window);
    EXPECT_EQ(label.left, grid.left + 1);
    EXPECT_EQ(label.top, grid.bottom + 2);
    EXPECT_TRUE(IsWindowVisible(chooser.c_Window));
    EXPECT_EQ(std::make_pair(chooser.c_Preselected_Column, chooser.c_Preselected_Row), std::make_pair(1, 1))
        << "pure white is column 1, row 1";
}

TEST_F(PenChooser, BoxesDivideTheContentAndTheBorderBelongsToNone)
{
    New_Drawing_Pen_class chooser(30, 20, 10, RGBColor{}, Point{100, 200});
    struct Case {
        SInt32 column, row;
        Rect box;
    };
    const Case cases[] = {{1, 1, {1, 1, 11, 11}}, {2, 1, {1, 11, 11, 21}}, {30, 20, {191, 291, 201, 301}}};
    for (const Case& c : cases) {
        const Rect r = chooser.Get_Rect_for_colour_box(c.column, c.row);
        EXPECT_EQ(r.top, c.box.top);
        EXPECT_EQ(r.left, c.box.left);
        EXPECT_EQ(r.bottom, c.box.bottom);
        EXPECT_EQ(r.right, c.box.right);
    }
    struct Over {
        SInt16 h, v;
        SInt32 column, row;
    };
    const Over points[] = {{200, 100, 0, 0}, {201, 101, 1, 1}, {215, 125, 2, 3}, {495, 290, 30, 19},
                           {502, 302, 0, 0}, {100, 100, 0, 0}};
    for (const Over& p : points) {
        pointerAt(p.h, p.v);
        SInt32 column = -1;
        SInt32 row = -1;
        EXPECT_EQ(chooser.Get_Colour_Box_Mouse_Is_Over(column, row), 0);
        EXPECT_EQ(std::make_pair(column, row), std::make_pair(p.column, p.row)) << p.h << "," << p.v;
    }
}

TEST_F(PenChooser, FarAwayItOpensNoWindowYetFindsTheBoxOfItsColour)
{
    New_Drawing_Pen_class grid(30, 20, 10, RGBColor{0, 0, 0}, Point{-20005, -20005});
    EXPECT_EQ(grid.c_Window, nullptr);
    EXPECT_EQ(grid.c_Label_Window, nullptr);
    EXPECT_EQ(std::make_pair(grid.c_Preselected_Column, grid.c_Preselected_Row), std::make_pair(1, 20));
    EXPECT_EQ(grid.Handle_Mouse_Over_Choose_Color_Box(), 1) << "the current box stands";
    EXPECT_EQ(grid.c_Chosen_Colour.red, 0);
}

TEST_F(PenChooser, HoveringFramesTheBoxAndTheNextChooserCrossesIt)
{
    {
        New_Drawing_Pen_class first(30, 20, 10, RGBColor{}, Point{100, 200});
        pointerAt(215 + 40, 125);   // box (6, 3)
        EXPECT_EQ(first.Handle_Mouse_Over_Choose_Color_Box(), 1);
        EXPECT_EQ(std::make_pair(first.c_Framed_Column, first.c_Framed_Row), std::make_pair(6, 3));
        EXPECT_EQ(first.Handle_Mouse_Over_Choose_Color_Box(), 0) << "the same box again";
        const Rect box = first.Get_Rect_for_colour_box(6, 3);
        EXPECT_TRUE(dark(pixel(first.c_Window, box.left, box.top)));
        EXPECT_TRUE(light(pixel(first.c_Window, box.left - 1, box.top + 4)));
        EXPECT_TRUE(dark(pixel(first.c_Window, box.left - 2, box.top + 4)));
        EXPECT_EQ(first.c_Outside, 0);
    }
    New_Drawing_Pen_class second(30, 20, 10, RGBColor{}, Point{100, 200});
    EXPECT_EQ(std::make_pair(second.c_Previous_Column, second.c_Previous_Row), std::make_pair(6, 3));
    const Rect box = second.Get_Rect_for_colour_box(6, 3);
    const RGBColor c = pixel(second.c_Window, box.left + 1, box.top + 1);
    EXPECT_TRUE(dark(c)) << "the cross " << c.red << " " << c.green << " " << c.blue;
    EXPECT_TRUE(dark(pixel(second.c_Window, (box.left + box.right) / 2, (box.top + box.bottom) / 2)));
    pointerAt(900, 700);
    EXPECT_EQ(second.Handle_Mouse_Over_Choose_Color_Box(), 1);
    EXPECT_EQ(second.c_Outside, 1);
    EXPECT_EQ(std::make_pair(second.c_Chosen_Column, second.c_Chosen_Row),
              std::make_pair(second.c_Preselected_Column, second.c_Preselected_Row))
        << "outside the grid the current box stands";
}

}  // namespace
