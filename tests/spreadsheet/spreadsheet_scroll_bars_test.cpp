// The scroll bars of a sheet window: their parts, what a press on each does, and the thumb drawn
// in proportion to the grid in view.
#include "spreadsheet/spread_sheet.h"
#include "tests/analysis/spreadsheet_fixture.h"

#include "core/window_services.h"

namespace {

Point middle(const Rect& r)
{
    return Point{static_cast<SInt16>((r.top + r.bottom) / 2), static_cast<SInt16>((r.left + r.right) / 2)};
}

bool sameColour(const RGBColor& a, const RGBColor& b)
{
    return std::abs(a.red - b.red) < 600 && std::abs(a.green - b.green) < 600 && std::abs(a.blue - b.blue) < 600;
}

}  // namespace

TEST_F(SheetTest, ScrollBarsScrollByLinesPagesAndTheThumbWithinTheGrid)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 30, 80);
    const Rect bar = sheet.Get_Rect_Vertical_scroll_bar();
    const Rect port = Port_Rect(sheet.window_ref);
    EXPECT_EQ(bar.right, port.right + 1);
    EXPECT_EQ(bar.top, sheet.c_Ribbon_Height + 1);
    const SInt32 maximum = sheet.Scroll_Bar_Maximum(true);
    ASSERT_GT(maximum, 0);
    ASSERT_GT(sheet.Scroll_Bar_Maximum(false), 0);

    const Point up{static_cast<SInt16>(bar.top + 5), static_cast<SInt16>(bar.left + 7)};
    const Point down{static_cast<SInt16>(bar.bottom - 5), static_cast<SInt16>(bar.left + 7)};
    sheet.Handle_Click_In_Content(up, 0, 1);
    EXPECT_EQ(sheet.c_Vertical_Offset, 0) << "the up arrow at the start does nothing";
    sheet.Handle_Click_In_Content(down, 0, 1);
    EXPECT_EQ(sheet.c_Vertical_Offset, -5);

    bool vertical = false;
    SInt32 start = 0, length = 0;
    sheet.Scroll_Bar_Thumb(true, start, length);
    const Point below_thumb{static_cast<SInt16>(start + length + 3), static_cast<SInt16>(bar.left + 7)};
    ASSERT_EQ(sheet.Scroll_Bar_Part_at(below_thumb, vertical), kSheetScrollPageDown);
    EXPECT_TRUE(vertical);
    const Rect content = sheet.Get_Content_Display_Rect();
    sheet.Handle_Click_In_Content(below_thumb, 0, 1);
    EXPECT_EQ(sheet.c_Vertical_Offset, -5 - (content.bottom - content.top - 5));

    sheet.Set_Scroll_Bar_Value(true, maximum + 500);
    EXPECT_EQ(sheet.c_Vertical_Offset, -maximum) << "never past the last row";
    sheet.Scroll_Bar_Thumb(true, start, length);
    EXPECT_EQ(start + length, bar.bottom - 15) << "the thumb reaches the lower arrow";
    EXPECT_GE(length, 16);
    sheet.Set_Scroll_Bar_Value(true, -20);
    EXPECT_EQ(sheet.c_Vertical_Offset, 0);

    // The horizontal bar: its right arrow moves towards the last column, its left arrow back.
    const Rect across = sheet.Get_Rect_Horizontal_scroll_bar();
    sheet.Handle_Click_In_Content(Point{static_cast<SInt16>(across.top + 7), static_cast<SInt16>(across.right - 5)}, 0, 1);
    EXPECT_EQ(sheet.c_Horizontal_Offset, -10);
    sheet.Handle_Click_In_Content(Point{static_cast<SInt16>(across.top + 7), static_cast<SInt16>(across.left + 5)}, 0, 1);
    EXPECT_EQ(sheet.c_Horizontal_Offset, 0);
    EXPECT_EQ(sheet.c_Focused_Text, nullptr) << "a press on a bar reaches no cell";
}

TEST_F(SheetTest, ScrollBarPartsAndThumbFollowWhatTheGridShows)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 3, 2);
    EXPECT_EQ(sheet.Scroll_Bar_Maximum(true), 0);
    const Rect bar = sheet.Get_Rect_Vertical_scroll_bar();
    bool vertical = false;
    const struct {
        SInt16 v;
        SInt16 part;
    } cases[] = {
        {static_cast<SInt16>(bar.top), kSheetScrollUpArrow},
        {static_cast<SInt16>(bar.top + 14), kSheetScrollUpArrow},
        {static_cast<SInt16>(bar.bottom - 15), kSheetScrollDownArrow},
        {static_cast<SInt16>((bar.top + bar.bottom) / 2), 0},   // everything fits: no thumb, no pages
    };
    for (const auto& c : cases)
        EXPECT_EQ(sheet.Scroll_Bar_Part_at(Point{c.v, static_cast<SInt16>(bar.left + 5)}, vertical), c.part) << c.v;
    EXPECT_EQ(sheet.Scroll_Bar_Part_at(Point{100, 100}, vertical), 0);

    sheet.Draw_Content_();
    const Point centre = middle(bar);
    const RGBColor track = pixel(sheet.window_ref, static_cast<SInt16>(centre.h + 1), centre.v);
    EXPECT_TRUE(sameColour(track, {60000, 60000, 60000})) << "an empty track";

    for (SInt32 i = 0; i < 80; ++i)
        sheet.Add_Row_to_ALL_columns(0);
    sheet.COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    SInt32 start = 0, length = 0;
    sheet.Scroll_Bar_Thumb(true, start, length);
    EXPECT_EQ(start, bar.top + 15);
    EXPECT_EQ(sheet.Scroll_Bar_Part_at(Point{static_cast<SInt16>(start + length / 2), static_cast<SInt16>(bar.left + 5)}, vertical),
              kSheetScrollThumb);
    const RGBColor thumb = pixel(sheet.window_ref, static_cast<SInt16>(bar.left + 7), static_cast<SInt16>(start + length / 2));
    EXPECT_TRUE(sameColour(thumb, {36000, 36000, 37500})) << thumb.red;
    // Scrolling with the wheel's steps moves the drawn thumb too.
    sheet.Scroll_UP_DOWN(1, 1);
    SInt32 moved = 0;
    sheet.Scroll_Bar_Thumb(true, moved, length);
    EXPECT_GT(moved, start);
    EXPECT_TRUE(sameColour(pixel(sheet.window_ref, static_cast<SInt16>(bar.left + 7), static_cast<SInt16>(moved + length / 2)),
                           {36000, 36000, 37500}));
}
