// Printing a sheet: its rows cut into bands that fit the page height, its columns into bands that
// fit the page width, one page per pair of bands, and each page drawn into the printing context.
#include "movie_reference.h"
#include "spread_sheet.h"

#include "core/text/cf_strings.h"
#include "core/pen_utilities.h"
#include "core/row_colours.h"
#include "core/text/styled_text_objects.h"
#include "platform/appkit/graphics.h"
#include "ui/drawing_helpers.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr SInt32 kColumnTooWide = 34523;
constexpr CGFloat kFrameGrey = 0.3;
constexpr CGFloat kRowNumberGrey = 0.93;
constexpr CGTextStyle kSmallText{9, false, false};

using Band = std::pair<long, long>;

// Items 1..count in consecutive bands: a band starts with `start` used and takes items while the
// used space stays below the limit; the first item of a band always joins it.
std::vector<Band> printBands(long count, double start, double limit, const std::function<double(long)>& size)
{
    std::vector<Band> bands;
    for (long item = 1; item <= count;) {
        const long first = item;
        double used = start;
        while (item <= count) {
            used += size(item);
            if (used >= limit && item != first)
                break;
            ++item;
        }
        bands.emplace_back(first, item - 1);
    }
    return bands;
}

CFRef<CFStringRef> utf8Text(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

// Where a rectangle of the page (y down from the page's top-left corner) lies in the printing
// context (y up from the paper's lower-left corner).
struct PageGeometry {
    PMRect page;
    PMRect paper;
    CGRect box(double x, double y, double width, double height) const
    {
        return CGRectMake(page.left - paper.left + x, paper.bottom - (page.top + y + height), width, height);
    }
};

void frame(CGContextRef context, CGRect r)
{
    CGContextSetRGBStrokeColor(context, kFrameGrey, kFrameGrey, kFrameGrey, 1);
    CGContextSetLineWidth(context, 0.5);
    CGContextStrokeRect(context, r);
}

// A text object draws on the page through the page's context attached to it, and is attached back
// to the sheet's window afterwards.
void drawOnPage(TXNObject text, CGContextRef page, CGRect box)
{
    TXNAttachObjectTo__CGContextRef(text, page);
    TXNDrawObject(text, nullptr, box);
    TXNSetDrawingContext(text, nullptr);
}

}  // namespace

SInt32 SPREAD_SHEET_class__::Get_Top_and_Bottom_Rows_for_Nth_page_Down(const PMRect& page, long n, long& first_row,
                                                                       long& last_row)
{
    first_row = last_row = 0;
    if (c_nu_Rows < 1 || c_nu_Columns < 1)
        return -1;
    const double printable = static_cast<long>(page.bottom - page.top);
    const double title = c_Title_Level_Heights[0];
    const auto bands = printBands(c_nu_Rows, title, printable, [&](long row) {
        const double height = Get_CELL_Ptr(1, static_cast<SInt32>(row))->c_Height;
        return height + title < printable ? height : printable - title - 1;
    });
    if (n < 1 || n > static_cast<long>(bands.size()))
        return -1;
    std::tie(first_row, last_row) = bands[static_cast<std::size_t>(n - 1)];
    return 0;
}

SInt32 SPREAD_SHEET_class__::Get_Left_and_Right_for_Nth_page_ACROSS(const PMRect& page, long n, long& first_column,
                                                                    long& last_column)
{
    first_column = last_column = 0;
    if (c_nu_Rows < 1 || c_nu_Columns < 1 || c_Print_Error)
        return -1;
    const long printable = static_cast<long>(page.right - page.left);
    for (SInt32 column = 1; column <= c_nu_Columns; ++column) {
        const long wide = Get_COLUMN_Ptr(column)->c_Width + c_Row_Number_Width;
        if (wide >= printable) {
            c_Print_Error = kColumnTooWide;
            SPREADSHEET__Message("Column **1** is too wide. ( **2** pixels )", utf8Text(std::to_string(column)).get(),
                                 utf8Text(std::to_string(wide - printable + 1)).get());
            return -1;
        }
    }
    const auto bands = printBands(c_nu_Columns, c_Row_Number_Width, static_cast<double>(printable),
                                  [this](long column) { return Get_COLUMN_Ptr(static_cast<SInt32>(column))->c_Width; });
    if (n < 1 || n > static_cast<long>(bands.size()))
        return -1;
    std::tie(first_column, last_column) = bands[static_cast<std::size_t>(n - 1)];
    return 0;
}

SInt32 SPREAD_SHEET_class__::Get_Number_Of_Pages_To_Print_DOWN(const PMRect& page)
{
    long first = 0, last = 0;
    SInt32 bands = 0;
    while (Get_Top_and_Bottom_Rows_for_Nth_page_Down(page, bands + 1, first, last) == 0)
        ++bands;
    return bands;
}

SInt32 SPREAD_SHEET_class__::Get_Number_Of_Pages_To_Print_ACROSS(const PMRect& page)
{
    long first = 0, last = 0;
    SInt32 bands = 0;
    while (Get_Left_and_Right_for_Nth_page_ACROSS(page, bands + 1, first, last) == 0)
        ++bands;
    return c_Print_Error ? 0 : bands;
}

SInt32 SPREAD_SHEET_class__::Get_Number_Of_Pages_To_Print(const PMRect& page)
{
    if (c_nu_Columns < 1 || c_nu_Rows < 1 || c_Print_Error)
        return 0;
    Update_Destination_and_View_rects_for_all_MLTE_objects(0, 0);
    const SInt32 across = Get_Number_Of_Pages_To_Print_ACROSS(page);
    const SInt32 down = Get_Number_Of_Pages_To_Print_DOWN(page);
    if (c_Print_Error)
        return 0;
    return std::max<SInt32>(1, across * down);
}

void SPREAD_SHEET_class__::PRINTING__Get_Cells_for_Nth_Page(long n, const PMRect& page, long& first_column,
                                                           long& last_column, long& first_row, long& last_row,
                                                           long& across, long& down)
{
    first_column = last_column = first_row = last_row = across = down = 0;
    if (n < 1)
        return;
    const long bands_across = std::max<SInt32>(1, Get_Number_Of_Pages_To_Print_ACROSS(page));
    across = (n - 1) % bands_across + 1;
    down = (n - 1) / bands_across + 1;
    Get_Left_and_Right_for_Nth_page_ACROSS(page, across, first_column, last_column);
    Get_Top_and_Bottom_Rows_for_Nth_page_Down(page, down, first_row, last_row);
}

SInt32 SPREAD_SHEET_class__::PRINTING__Draw_page_for_Printer(long n, const PMRect& page, const PMRect& paper)
{
    if (c_nu_Columns < 1 || c_nu_Rows < 1 || c_Print_Error || !c_Print_Context)
        return 0;
    long first_column = 0, last_column = 0, first_row = 0, last_row = 0, across = 0, down = 0;
    PRINTING__Get_Cells_for_Nth_Page(n, page, first_column, last_column, first_row, last_row, across, down);
    PRINTING__Draw_Cells_for_Printing(page, paper, first_column, last_column, first_row, last_row, n);
    // The page number, centred on the paper 14 points above the printable area's lower edge.
    CGContextRef context = c_Print_Context;
    const std::string number = "- " + std::to_string(n) + " -";
    const CGFloat width = CGTextMeasure(utf8Text(number).get(), kSmallText).width;
    Str255 text{static_cast<UInt8>(number.size())};
    std::copy(number.begin(), number.end(), text + 1);
    CGContextSetRGBFillColor(context, 0, 0, 0, 1);
    CGPoint end;
    CG_Print_pStr(context, text, (paper.right - paper.left - width) / 2, paper.bottom - page.bottom + 14, "Geneva",
                  kSmallText.fontSize, end);
    return 0;
}

SInt32 SPREAD_SHEET_class__::PRINTING__Draw_Cells_for_Printing(const PMRect& page, const PMRect& paper,
                                                              long first_column, long last_column, long first_row,
                                                              long last_row, long)
{
    if (first_column < 1 || first_row < 1 || last_column > c_nu_Columns || last_row > c_nu_Rows ||
        first_column > last_column || first_row > last_row || c_Print_Error)
        return -1;
    CGContextRef context = c_Print_Context;
    if (!context)
        return 0;
    const PageGeometry geometry{page, paper};
    const double title_height = c_Title_Level_Heights[0];
    // Left edges: the columns follow the row numbers, each 0.2 points right of the one before.
    std::vector<double> lefts;
    for (long column = first_column, x = 0; column <= last_column; ++column) {
        lefts.push_back(column == first_column ? c_Row_Number_Width : lefts.back() + x + 0.2);
        x = Get_COLUMN_Ptr(static_cast<SInt32>(column))->c_Width;
    }
    CGContextSaveGState(context);
    CGContextClipToRect(context, geometry.box(0, 0, page.right - page.left, page.bottom - page.top));
    double top = title_height;
    for (long row = first_row; row <= last_row; ++row) {
        const double height = Get_CELL_Ptr(1, static_cast<SInt32>(row))->c_Height;
        if (height <= 0)
            continue;
        // The row number, centred in its grey box.
        const CGRect number_box = geometry.box(0, top, c_Row_Number_Width, height);
        CGContextSetRGBFillColor(context, kRowNumberGrey, kRowNumberGrey, kRowNumberGrey, 1);
        CGContextFillRect(context, number_box);
        frame(context, number_box);
        const auto number = utf8Text(std::to_string(row));
        const CGFloat number_width = CGTextMeasure(number.get(), kSmallText).width;
        CGContextSetRGBFillColor(context, 0, 0, 0, 1);
        CGContextShowTextAtPoint(context, number.get(), kSmallText,
                                 CGPointMake(number_box.origin.x + (number_box.size.width - number_width) / 2,
                                             number_box.origin.y + number_box.size.height / 2 - 3));
        for (long column = first_column; column <= last_column; ++column) {
            SPREADSHEET_COLUMN_class__* col = Get_COLUMN_Ptr(static_cast<SInt32>(column));
            const double left = lefts[static_cast<std::size_t>(column - first_column)];
            if (col->c_Width <= 0)
                continue;
            if (row == first_row) {
                TXNObject title = col->c_Title_Text[0];
                if (title && !TXNIsEmpty(title)) {
                    // On paper the title's background is lightened and its text black.
                    const RGBColor background = TXNGetBackground(title);
                    const RGBColor colour = TXNGetTextColor(title);
                    RGBColor lighter{};
                    Get_RGB_Lighter_Colour_by_fraction(0.6, background, lighter);
                    TXNSetBackground(title, lighter);
                    TXNSetTextColor(title, {0, 0, 0});
                    drawOnPage(title, context,
                               geometry.box(left + c_Text_Inset_H, c_Text_Inset_V, col->c_Width - 2 * c_Text_Inset_H,
                                            title_height - 2 * c_Text_Inset_V));
                    TXNSetBackground(title, background);
                    TXNSetTextColor(title, colour);
                }
                frame(context, geometry.box(left, 0, col->c_Width, title_height));
            }
            const SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(static_cast<SInt32>(column), static_cast<SInt32>(row));
            const CGRect cell_box = geometry.box(left, top + 1, col->c_Width, height - 2);
            if (cell->c_Movie_Reference) {
                const auto reference = utf8Text(SPREADSHEET__Movie_Reference_Text(*cell));
                CGContextSaveGState(context);
                CGContextClipToRect(context, cell_box);
                CGContextSetRGBFillColor(context, 0.1, 0.1, 0.3, 1);
                CGContextShowTextAtPoint(context, reference.get(), kSmallText,
                                         CGPointMake(cell_box.origin.x + c_Text_Inset_H,
                                                     cell_box.origin.y + cell_box.size.height - c_Text_Inset_V - 9));
                CGContextRestoreGState(context);
            } else if (cell->cell_has_Text()) {
                drawOnPage(cell->c_Text, context,
                           geometry.box(left + c_Text_Inset_H, top + 1, col->c_Width - 2 * c_Text_Inset_H,
                                        height - 2 - 2 * c_Text_Inset_V));
            }
            frame(context, cell_box);
        }
        top += height - 1;
    }
    CGContextRestoreGState(context);
    return 0;
}

SInt32 SPREAD_SHEET_class__::Print_Cell(SInt32 column, SInt32 row)
{
    const SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
    if (!cell)
        return -1;
    if (!cell->c_Movie_Reference && cell->cell_has_Text())
        std::ignore = TXNPrint(cell->c_Text);
    return 0;
}
