// How the sheet draws its looks: the loop-time box of the ribbon and the focus frames of cells and
// titles, read back from the window's pixels.
#include "spreadsheet_fixture.h"
#include "platform/appkit/window.h"

#include <cstdlib>
#include <functional>
#include <utility>

namespace {

bool closeColour(const RGBColor& a, const RGBColor& b, int tolerance = 600)
{
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance;
}

bool darkInk(const RGBColor& c)
{
    return c.red < 30000 && c.green < 30000 && c.blue < 30000;
}

// Whether any pixel of the rectangle passes the test.
bool anyPixelIn(WindowRef window, const Rect& r, const std::function<bool(const RGBColor&)>& test,
              RGBColor (*pixel)(WindowRef, SInt16, SInt16))
{
    for (SInt16 v = r.top; v < r.bottom; ++v)
        for (SInt16 h = r.left; h < r.right; ++h)
            if (test(pixel(window, h, v)))
                return true;
    return false;
}

// The loop-time box of a transcription sheet is framed three pixels out in the ribbon's colour
// darkened to 70 %, with "loop" written left of it and "secs" right of it.
TEST_F(SheetTest, TheLoopTimeBoxIsFramedAndLabelled)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Transcription, 2, 2);
    ShowWindow(sheet.window_ref);
    sheet.Draw_Ribbon();
    const Rect gap = sheet.Get_Time_Gap_Rect();
    ASSERT_GT(gap.right, gap.left);
    const RGBColor frame{41556, 41556, 41556};
    const SInt16 middle = static_cast<SInt16>((gap.top + gap.bottom) / 2);
    for (const auto& [h, v] : {std::pair<SInt16, SInt16>{static_cast<SInt16>(gap.left - 3), middle},
                               {static_cast<SInt16>(gap.right + 2), middle},
                               {static_cast<SInt16>((gap.left + gap.right) / 2), static_cast<SInt16>(gap.top - 3)},
                               {static_cast<SInt16>((gap.left + gap.right) / 2), static_cast<SInt16>(gap.bottom + 2)}})
        EXPECT_TRUE(closeColour(pixel(sheet.window_ref, h, v), frame)) << h << "," << v;
    const Rect left{gap.top, static_cast<SInt16>(gap.left - 30), gap.bottom, static_cast<SInt16>(gap.left - 4)};
    const Rect right{gap.top, static_cast<SInt16>(gap.right + 3), gap.bottom, static_cast<SInt16>(gap.right + 30)};
    EXPECT_TRUE(anyPixelIn(sheet.window_ref, left, darkInk, &SheetTest::pixel)) << "loop";
    EXPECT_TRUE(anyPixelIn(sheet.window_ref, right, darkInk, &SheetTest::pixel)) << "secs";
}

// A focused title carries two green frames inside its cell, a focused cell one blue frame; with
// the focus off neither is drawn.
TEST_F(SheetTest, FocusedTitlesAndCellsAreFramed)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 2, 2);
    ShowWindow(sheet.window_ref);
    sheet.COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    const auto green = [](const RGBColor& c) { return c.green > 40000 && c.red < 10000 && c.blue < 10000; };
    const auto blue = [](const RGBColor& c) { return c.blue > 60000 && c.red < 10000 && c.green < 10000; };
    const auto titleFramed = [&](SInt32 column) {
        const Rect r = sheet.Get_Title_Rect(column, 0);
        const SInt16 h = static_cast<SInt16>((r.left + r.right) / 2);
        return green(pixel(sheet.window_ref, h, static_cast<SInt16>(r.top + 1))) &&
               green(pixel(sheet.window_ref, h, static_cast<SInt16>(r.top + 2))) &&
               green(pixel(sheet.window_ref, static_cast<SInt16>(r.left + 1), static_cast<SInt16>(r.top + 5)));
    };
    const auto cellFramed = [&](SInt32 column, SInt32 row) {
        const Rect r = sheet.Get_Cell_Rect(column, row);
        return blue(pixel(sheet.window_ref, static_cast<SInt16>((r.left + r.right) / 2), static_cast<SInt16>(r.top + 1))) &&
               blue(pixel(sheet.window_ref, static_cast<SInt16>(r.left + 1), static_cast<SInt16>((r.top + r.bottom) / 2)));
    };

    sheet.Set_Focus(2, 0);
    sheet.Draw_Content_();
    EXPECT_TRUE(titleFramed(2));
    EXPECT_FALSE(titleFramed(1));
    EXPECT_FALSE(cellFramed(2, 1));

    sheet.Set_Focus(1, 2);
    sheet.Draw_Content_();
    EXPECT_TRUE(cellFramed(1, 2));
    EXPECT_FALSE(cellFramed(1, 1));
    EXPECT_FALSE(titleFramed(2));

    sheet.Focus_Off();
    sheet.Draw_Content_();
    EXPECT_FALSE(cellFramed(1, 2));
}

// A cell whose script reported errors shows the yellow caution sign centred in it, in place of its
// text and script marker; once the errors are gone the text cell comes back.
TEST_F(SheetTest, CellsWhoseScriptsFailShowTheCautionSign)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 2, 1);
    sheet.Set_Column_Width_to(1, 80);
    sheet.Set_CELL_Script(1, 1, u"1 +");
    ShowWindow(sheet.window_ref);
    sheet.COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    const auto yellow = [](const RGBColor& c) { return c.red > 50000 && c.green > 40000 && c.blue < 25000; };
    const auto centre = [&] {
        const Rect r = sheet.Get_Cell_Rect(1, 1);
        const SInt16 h = static_cast<SInt16>((r.left + r.right) / 2);
        const SInt16 v = static_cast<SInt16>((r.top + r.bottom) / 2);
        return Rect{static_cast<SInt16>(v - 8), static_cast<SInt16>(h - 8), static_cast<SInt16>(v + 8),
                    static_cast<SInt16>(h + 8)};
    };
    EXPECT_FALSE(anyPixelIn(sheet.window_ref, centre(), yellow, &SheetTest::pixel)) << "no errors yet";

    sheet.Get_CELL_Script_Data(1, 1)->setScript_errors({KQScriptError{1, 2, 1, u"missing operand", u""}});
    sheet.Draw_Content_();
    EXPECT_TRUE(anyPixelIn(sheet.window_ref, centre(), yellow, &SheetTest::pixel));
    const Rect r = sheet.Get_Cell_Rect(1, 1);
    const Rect leftEdge{static_cast<SInt16>(r.top + 1), static_cast<SInt16>(r.left + 1), static_cast<SInt16>(r.bottom - 1),
                        static_cast<SInt16>(r.left + 20)};
    EXPECT_FALSE(anyPixelIn(sheet.window_ref, leftEdge, yellow, &SheetTest::pixel)) << "at most 16 pixels, centred";
    const auto green = [](const RGBColor& c) { return c.green > 40000 && c.red < 10000 && c.blue < 10000; };
    EXPECT_FALSE(green(pixel(sheet.window_ref, static_cast<SInt16>(r.left + 1), static_cast<SInt16>(r.top + 1))))
        << "no script marker over an error";

    sheet.Get_CELL_Script_Data(1, 1)->setScript_errors({});
    sheet.Draw_Content_();
    EXPECT_FALSE(anyPixelIn(sheet.window_ref, centre(), yellow, &SheetTest::pixel));
}

// The box above the row numbers is filled in the grid colour lightened to 95 % and carries the
// picture of the sheet's kind; kinds without a picture show the fill alone.
TEST_F(SheetTest, TheCornerBoxShowsThePictureOfTheSheetsKind)
{
    const RGBColor fill{36526, 36526, 36526};
    for (const auto& [variation, picture] : {std::pair{KQSpreadsheetType_Statistical, true},
                                             {KQSpreadsheetType_LabelsList, true},
                                             {KQSpreadsheetType_Sorter, true},
                                             {KQSpreadsheetType_SorterTemplate, true},
                                             {KQSpreadsheetType_Transcription, true},
                                             {KQSpreadsheetType_ImportPreferences, false}}) {
        SPREAD_SHEET_class__& sheet = make(variation, 1, 1);
        ShowWindow(sheet.window_ref);
        sheet.Draw_Content_();
        const Rect box{static_cast<SInt16>(sheet.c_Ribbon_Height), 0,
                       static_cast<SInt16>(sheet.c_Ribbon_Height + sheet.c_Column_Number_Height + 1),
                       static_cast<SInt16>(sheet.c_Row_Number_Width + 1)};
        EXPECT_TRUE(closeColour(pixel(sheet.window_ref, 1, static_cast<SInt16>(box.top + 1)), fill)) << variation;
        const Rect inside{static_cast<SInt16>(box.top + 1), 1, static_cast<SInt16>(box.bottom - 1),
                          static_cast<SInt16>(box.right - 1)};
        const auto drawn = [&](const RGBColor& c) { return !closeColour(c, fill, 3000); };
        EXPECT_EQ(anyPixelIn(sheet.window_ref, inside, drawn, &SheetTest::pixel), picture) << variation;
        delete &sheet;
    }
}

}  // namespace
