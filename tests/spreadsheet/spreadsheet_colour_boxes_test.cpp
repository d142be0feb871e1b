// Colour boxes: the chooser's grid and its nearest box; the cell and row colour
// boxes and the text colour popup of a sheet, driven by a scripted mouse.
#include "../timeline/scripted_drag.h"
#include "tests/analysis/spreadsheet_fixture.h"
#include "ui/controls/colour_box_chooser.h"
#include "ui/controls/ribbon_buttons.h"

namespace {

bool same(const RGBColor& a, const RGBColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

void moveMouseTo(Point where)
{
    OpaqueEventRef moved;
    moved.eventClass = kEventClassMouse;
    moved.eventKind = kEventMouseMoved;
    moved.where = where;
    platform::recordInputEvent(moved);
}

// The mouse starts at h 200, v 300: the cell and row boxes open with their top
// left at h 210.
constexpr Point kStart{300, 200};
Point overBox(SInt32 column, SInt32 row)
{
    return {static_cast<SInt16>(kStart.v + (row - 1) * 10 + 5),
            static_cast<SInt16>(kStart.h + 10 + (column - 1) * 10 + 5)};
}
constexpr Point kFarAway{800, 1200};

class ColourBoxesTest : public SheetTest {
protected:
    ColourBoxesTest() { moveMouseTo(kStart); }
    // The colour of a box of the cell and row choosers.
    static RGBColor boxColour(SInt32 column, SInt32 row)
    {
        New_Drawing_Pen_class chooser(30, 20, 10, RGBColor{}, Point{0, 0});
        return chooser.Colour_of_Box(column, row);
    }
};

TEST_F(ColourBoxesTest, TheChooserPreselectsTheNearestBoxAndFallsBackToItOutsideTheGrid)
{
    New_Drawing_Pen_class chooser(30, 20, 10, RGBColor{65535, 65535, 65535}, Point{100, 100});
    EXPECT_EQ(std::make_pair(chooser.c_Preselected_Column, chooser.c_Preselected_Row), std::make_pair(1, 1));
    EXPECT_TRUE(same(chooser.Colour_of_Box(1, 1), RGBColor{65535, 65535, 65535}));
    for (SInt32 row : {2, 11, 20}) {
        SInt32 column = 0, found_row = 0;
        const RGBColor colour = chooser.Colour_of_Box(17, row);
        chooser.Nearest_Box(RGBColor{static_cast<UInt16>(colour.red / 2 + colour.red / 2), colour.green, colour.blue},
                            column, found_row);
        EXPECT_EQ(std::make_pair(column, found_row), std::make_pair(17, row));
    }
    moveMouseTo(kFarAway);
    EXPECT_EQ(chooser.Handle_Mouse_Over_Choose_Color_Box(), 1);
    EXPECT_EQ(chooser.c_Outside, 1);
    EXPECT_TRUE(same(chooser.c_Chosen_Colour, RGBColor{65535, 65535, 65535}));
    EXPECT_EQ(chooser.Handle_Mouse_Over_Choose_Color_Box(), 0);
    moveMouseTo({125, 135});   // box (4, 3)
    EXPECT_EQ(chooser.Handle_Mouse_Over_Choose_Color_Box(), 1);
    EXPECT_EQ(chooser.c_Outside, 0);
    EXPECT_TRUE(same(chooser.c_Chosen_Colour, chooser.Colour_of_Box(4, 3)));
    EXPECT_EQ(g_last_X_Colour_Picker_box_used_previous_time, 4);
    EXPECT_EQ(g_last_Y_Colour_Picker_box_used_previous_time, 3);
}

TEST_F(ColourBoxesTest, TheCellTakesTheBoxTheMouseComesUpOverOrKeepsItsNearestColour)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 2, 3);
    {
        ScriptedDrag drag({overBox(3, 3), overBox(7, 12), overBox(7, 12)});
        EXPECT_EQ(sheet.Edit_Cell_Colour_POPup_box(2, 2), 0);
    }
    const SPREADSHEET_CELL_class__* cell = sheet.Get_CELL_Ptr(2, 2);
    EXPECT_TRUE(same(cell->c_Background_Colour, boxColour(7, 12)));
    EXPECT_TRUE(same(cell->c_Private_Colour, boxColour(7, 12)));
    EXPECT_TRUE(same(sheet.Get_CELL_Ptr(1, 2)->c_Background_Colour, RGBColor{65535, 65535, 65535}));
    EXPECT_EQ(sheet.c_Dirty, 1);

    sheet.Get_CELL_Ptr(1, 1)->c_Background_Colour = boxColour(5, 9);
    {
        ScriptedDrag drag({kFarAway, kFarAway});
        sheet.Edit_Cell_Colour_POPup_box(1, 1);
    }
    EXPECT_TRUE(same(sheet.Get_CELL_Ptr(1, 1)->c_Background_Colour, boxColour(5, 9)));
    EXPECT_EQ(sheet.Edit_Cell_Colour_POPup_box(3, 1), -1);
    EXPECT_EQ(sheet.Edit_Cell_Colour_POPup_box(1, 4), -1);
}

TEST_F(ColourBoxesTest, TheRowBoxColoursTheRowAndEveryRowWithASelectedCell)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 2, 4);
    sheet.Select_Cell(2, 3, false);
    {
        ScriptedDrag drag({overBox(20, 15), overBox(20, 15)});
        EXPECT_EQ(sheet.Edit_Row_Colour_POPup_Box(1), 0);
    }
    for (SInt32 row : {1, 3})
        for (SInt32 column : {1, 2})
            EXPECT_TRUE(same(sheet.Get_CELL_Ptr(column, row)->c_Background_Colour, boxColour(20, 15)))
                << column << "," << row;
    EXPECT_TRUE(same(sheet.Get_CELL_Ptr(1, 2)->c_Background_Colour, RGBColor{65535, 65535, 65535}));
    EXPECT_EQ(sheet.c_Row_Colour_Popup_Open, 0);
    EXPECT_EQ(sheet.Edit_Row_Colour_POPup_Box(5), -1);
}

TEST_F(ColourBoxesTest, TheTextColourChangesOnlyWhenTheMouseComesUpOverABox)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 1, 1);
    sheet.c_Dirty = 0;
    {
        ScriptedDrag drag({kFarAway, kFarAway});
        sheet.Do_Text_Colour_Popup();
    }
    EXPECT_EQ(sheet.c_Dirty, 0);
    Rect content{};
    EXPECT_EQ(GetWindowBounds(sheet.window_ref, kWindowContentRgn, &content), noErr);
    const Rect button = Get_BUTTONv4_Surrounding_Rect(sheet.window_ref, 9);
    const Point box{static_cast<SInt16>(content.top - 5 + 15),
                    static_cast<SInt16>(content.left + button.right + 2 + 25)};
    {
        ScriptedDrag drag({box, box});
        sheet.Do_Text_Colour_Popup();
    }
    EXPECT_EQ(sheet.c_Dirty, 1);
}

}  // namespace
