// How the sheet draws its looks: the loop-time box of the ribbon and the focus frames of cells and
// titles, read back from the window's pixels.
#include "tests/analysis/spreadsheet_fixture.h"
#include "platform/appkit/views/window.h"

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

// A movie reference cell is drawn on its light blue default background with its times in black;
// the remembered title of a timeline that is no longer open follows in grey while the cell knows
// its movie and in red when it does not. A cell with movie times shows their count, read only.
TEST_F(SheetTest, MovieReferenceCellsShowTimesAndTheirTimelinesTitle)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Sorter, 1, 3);
    sheet.Set_Column_Width_to(1, 400);
    for (SInt32 row = 1; row <= 3; ++row) {
        SPREADSHEET_CELL_class__& cell = *sheet.Get_CELL_Ptr(1, row);
        cell.c_Movie_Reference = 1;
        cell.editDetails().c_Movie_Start = 12.5;
        cell.editDetails().c_Movie_End = 20;
        cell.editDetails().c_Linked_Timeline_ID = "timeline-that-is-closed";
        cell.editDetails().c_Linked_Timeline_Name = "Second half";
    }
    sheet.Get_CELL_Ptr(1, 1)->editDetails().c_Movie_Path = "/movies/match.mov";
    SPREADSHEET_CELL_class__& counted = *sheet.Get_CELL_Ptr(1, 3);
    counted.editDetails().c_Movie_Times = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (int i = 0; i < 2; ++i)
        CFArrayAppendValue(counted.details().c_Movie_Times.get(), CFSTR("times"));
    ShowWindow(sheet.window_ref);
    sheet.COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);

    const auto red = [](const RGBColor& c) { return c.red > 50000 && c.green < 15000 && c.blue < 15000; };
    const auto grey = [](const RGBColor& c) {
        return c.red < 45000 && c.red > 20000 && std::abs(c.red - c.blue) < 3000 && std::abs(c.red - c.green) < 3000;
    };
    const auto part = [&](SInt32 row, SInt16 from, SInt16 to) {
        const Rect r = sheet.Get_Cell_Rect(1, row);
        return Rect{static_cast<SInt16>(r.top + 2), static_cast<SInt16>(r.left + from), static_cast<SInt16>(r.bottom - 2),
                    static_cast<SInt16>(r.left + to)};
    };
    const Rect first = sheet.Get_Cell_Rect(1, 1);
    EXPECT_TRUE(closeColour(pixel(sheet.window_ref, static_cast<SInt16>(first.right - 5), static_cast<SInt16>(first.top + 3)),
                            {60000, 60000, 65535}));
    EXPECT_TRUE(anyPixelIn(sheet.window_ref, part(1, 5, 60), darkInk, &SheetTest::pixel)) << "the times";
    EXPECT_TRUE(anyPixelIn(sheet.window_ref, part(1, 150, 260), grey, &SheetTest::pixel));
    EXPECT_FALSE(anyPixelIn(sheet.window_ref, part(1, 150, 260), red, &SheetTest::pixel));
    EXPECT_TRUE(anyPixelIn(sheet.window_ref, part(2, 150, 260), red, &SheetTest::pixel)) << "no movie";
    EXPECT_TRUE(anyPixelIn(sheet.window_ref, part(3, 5, 60), darkInk, &SheetTest::pixel));
    EXPECT_FALSE(anyPixelIn(sheet.window_ref, part(3, 150, 260), red, &SheetTest::pixel)) << "a count, no title";
    EXPECT_TRUE(TXNIsReadOnly(counted.c_Text));
}

// In the full form a movie reference cell starts with the movie icon, highlighted while the cell
// has the movie link's focus.
TEST_F(SheetTest, FullMovieReferencesShowTheMovieIcon)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Sorter, 1, 2);
    sheet.c_Compact_Movie_References = 0;
    sheet.c_Movie_Reference_Row_Height = 38;
    sheet.Set_Column_Width_to(1, 300);
    for (SInt32 row = 1; row <= 2; ++row) {
        sheet.Get_CELL_Ptr(1, row)->c_Movie_Reference = 1;
        sheet.Get_CELL_Ptr(1, row)->editDetails().c_Movie_End = 4;
    }
    sheet.Get_CELL_Ptr(1, 2)->c_Movie_Link_Focus = 1;
    ShowWindow(sheet.window_ref);
    sheet.COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    const auto yellow = [](const RGBColor& c) { return c.red > 50000 && c.green > 40000 && c.blue < 25000; };
    const auto icon = [&](SInt32 row) {
        const Rect r = sheet.Get_Cell_Rect(1, row);
        return Rect{static_cast<SInt16>(r.top + 8), static_cast<SInt16>(r.left + 6), static_cast<SInt16>(r.top + 28),
                    static_cast<SInt16>(r.left + 26)};
    };
    EXPECT_TRUE(anyPixelIn(sheet.window_ref, icon(1), darkInk, &SheetTest::pixel));
    EXPECT_FALSE(anyPixelIn(sheet.window_ref, icon(1), yellow, &SheetTest::pixel));
    EXPECT_TRUE(anyPixelIn(sheet.window_ref, icon(2), yellow, &SheetTest::pixel));
}

}  // namespace
