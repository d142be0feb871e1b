// Drawing the sheet into its window's backing image: ribbon, column numbers, titles, row numbers
// and cells with their grid. Text objects draw themselves inside their view rectangles.
#include "movie_reference.h"
#include "movie/timecode.h"
#include "core/rectangles.h"
#include "spread_sheet.h"
#include "ui/controls/ribbon_buttons.h"

#include "core/text/cf_strings.h"
#include "core/host_pictures.h"
#include "core/resource_pictures.h"
#include "core/pen_utilities.h"
#include "core/window_services.h"
#include "platform/appkit/graphics.h"
#include "ui/port_accessors.h"
#include "ui/drawing_helpers.h"
#include "ui/port_drawing.h"
#include "ui/translation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ranges>
#include <string>

namespace {

constexpr RGBColor kRibbonColour{59367, 59367, 59367};
constexpr SInt32 kRibbonLastButton = 60;
constexpr RGBColor kNumberColour{52000, 52000, 52000};
constexpr RGBColor kSelectedColour{45000, 52000, 65535};
constexpr RGBColor kErrorColour{65535, 20000, 20000};
constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kIconColour{20000, 20000, 20000};
constexpr RGBColor kStrokeColour{60000, 0, 0};
constexpr RGBColor kTypeTileColour{16000, 32000, 52000};
constexpr RGBColor kGreen{0, 52000, 0};   // the script marker and the focused title frames
constexpr RGBColor kFocusBlue{0, 0, 65535};
constexpr RGBColor kRed{65535, 0, 0};
constexpr RGBColor kMovieReferenceBackground{60000, 60000, 65535};
constexpr SInt16 kMovieIcon = 8102, kMovieIconHighlighted = 8103;
constexpr RGBColor kFramedGrey{30000, 30000, 30000};
constexpr SInt16 kRibbonTextInset = 3;
constexpr SInt32 kTimeGapLabelsWidth = 30;

CFRef<CFStringRef> utf8(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

RGBColor lighter(const RGBColor& colour, double fraction)
{
    RGBColor out{};
    Get_RGB_Lighter_Colour_by_fraction(fraction, colour, out);
    return out;
}

// The picture in the box above the row numbers; 0 (none) for the kinds without one.
SInt16 Corner_Picture_for_Variation(SInt32 variation)
{
    switch (variation) {
    case KQSpreadsheetType_Statistical: return 8138;
    case KQSpreadsheetType_LabelsList: return 8135;
    case KQSpreadsheetType_Sorter: return 8136;
    case KQSpreadsheetType_SorterTemplate: return 8140;
    case KQSpreadsheetType_Transcription: return 8137;
    default: return 0;
    }
}

bool Cell_Script_Has_Errors(const SPREADSHEET_CELL_class__& cell)
{
    return cell.details().c_Script_Data && !cell.details().c_Script_Data->script_errors().empty();
}

RGBColor darker(const RGBColor& colour, double fraction)
{
    RGBColor out{};
    Get_RGB_Darker_Colour_by_fraction(fraction, colour, out);
    return out;
}

Rect inset(const Rect& r, SInt32 by)
{
    return {static_cast<SInt16>(r.top + by), static_cast<SInt16>(r.left + by), static_cast<SInt16>(r.bottom - by),
            static_cast<SInt16>(r.right - by)};
}

bool isEmpty(const Rect& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// A red stroke from the bottom left to the top right of the rectangle, two pixels thick.
void redStroke(const PortDrawing& drawing, const Rect& r)
{
    const SInt16 h = static_cast<SInt16>(std::min(r.right - r.left, r.bottom - r.top) / 2);
    const SInt16 cx = static_cast<SInt16>((r.left + r.right) / 2);
    const SInt16 cy = static_cast<SInt16>((r.top + r.bottom) / 2);
    drawing.line(cx - h, cy + h, cx + h, cy - h, kStrokeColour);
    drawing.line(cx - h, cy + h + 1, cx + h, cy - h + 1, kStrokeColour);
}

// The padlock: a body under a shackle, closed and filled when locked, open and hollow otherwise.
void drawLock(const PortDrawing& drawing, const Rect& r, bool locked)
{
    const SInt16 middle = static_cast<SInt16>(r.top + 5);
    const Rect body{middle, r.left, r.bottom, r.right};
    const SInt16 lift = locked ? 0 : 2;
    const Rect shackle{static_cast<SInt16>(r.top - lift), static_cast<SInt16>(r.left + 2),
                       static_cast<SInt16>(middle + 1 - lift), static_cast<SInt16>(r.right - 2)};
    drawing.frame(shackle, kIconColour);
    if (locked)
        drawing.paint(body, kIconColour);
    else
        drawing.frame(body, kIconColour);
}

// The magnifier: a lens with its handle to the bottom right.
void drawSearch(const PortDrawing& drawing, const Rect& r)
{
    const Rect lens{r.top, r.left, static_cast<SInt16>(r.bottom - 4), static_cast<SInt16>(r.right - 4)};
    CGContextRef context = drawing.context();
    CGContextSetRGBStrokeColor(context, kIconColour.red / 65535.0, kIconColour.green / 65535.0,
                               kIconColour.blue / 65535.0, 1);
    CGContextSetLineWidth(context, 1.5);
    CGContextBeginPath(context);
    CGContextAddEllipseInRect(context, CGRectInset(drawing.cgRect(lens), 0.75, 0.75));
    CGContextStrokePath(context);
    drawing.line(static_cast<SInt16>(r.right - 5), static_cast<SInt16>(r.bottom - 5), static_cast<SInt16>(r.right - 1),
                 static_cast<SInt16>(r.bottom - 1), kIconColour, 2);
}

// The column type: a coloured tile with the type's letter.
void drawTypeIcon(const PortDrawing& drawing, const Rect& r, SInt32 type)
{
    if (r.right <= r.left)
        return;
    const char* letter = "?";
    switch (type) {
    case kColumnTimeReference: letter = "T"; break;
    case kColumnTranscription: letter = "N"; break;
    case kColumnSpeaker: letter = "S"; break;
    case kColumnLabel: letter = "L"; break;
    case kColumnGroup: letter = "G"; break;
    case kColumnCode: letter = "C"; break;
    case kColumnPicture: letter = "P"; break;
    case kColumnInstanceFlag: letter = "F"; break;
    default: break;
    }
    drawing.paint(r, kTypeTileColour);
    drawing.text(utf8(letter).get(), r.left + 3, r.bottom - 3, {65535, 65535, 65535}, 10, true);
}

}  // namespace

void SPREAD_SHEET_class__::Draw_Column_Icons(const PortDrawing& drawing, SInt32 column)
{
    const SPREADSHEET_COLUMN_class__* col = Get_COLUMN_Ptr(column);
    const Rect lock = Get_little_Lock_Rect(column);
    const Rect search = Get_Search_Icon_Rect(column);
    const Rect type = Get_Column_Type_Icon_Rect(column);
    drawLock(drawing, lock, col->c_Locked);
    drawSearch(drawing, search);
    if (!col->c_Can_Search)
        redStroke(drawing, search);
    drawTypeIcon(drawing, type, col->c_Type);
    if (!col->c_Add_Text_To_Movie && type.right > type.left)
        redStroke(drawing, type);
    // The number, when it fits between the search and type icons.
    const auto number = utf8(std::to_string(column));
    const Rect box = Get_Column_Number_Rect(column);
    const double width = CGTextMeasure(number.get(), CGTextStyle{10, false, false}).width;
    const double space = type.left - search.right;
    if (space - width > 5.0)
        drawing.text(number.get(), search.right + (space - width) / 2, box.bottom - 7, kBlack, 10, false);
}

void SPREAD_SHEET_class__::Draw_Total_Time_Title(const PortDrawing& drawing, const SPREADSHEET_COLUMN_class__& column,
                                                 const Rect& title)
{
    CFStringRef text = nullptr;
    if (Get_Formatted_Time_from_Seconds_cf__805(std::max(column.c_Total_Time, 0.0), text, false) != 0 || !text)
        return;
    const auto owned = CFRef<CFStringRef>::adopt(text);
    drawing.text(owned.get(), title.left + 1 + 2 + 4, title.top + 1 + 2 + 12, kBlack, 12, false);
}

SInt32 SPREAD_SHEET_class__::Ribbon_Buttons_Right() const
{
    SInt32 right = 0;
    for (SInt32 n = Get_Next_Valid_Button_Number(window_ref, 0, kRibbonLastButton); n > 0;
         n = Get_Next_Valid_Button_Number(window_ref, n, kRibbonLastButton))
        right = std::max<SInt32>(right, Get_BUTTONv4_Surrounding_Rect(window_ref, n).right);
    return right;
}

Rect SPREAD_SHEET_class__::Get_Lines_Popup_Rect() const
{
    if (!window_ref || c_Variation != KQSpreadsheetType_Transcription)
        return {0, 0, 0, 0};
    const SInt32 left = Ribbon_Buttons_Right() + 10;
    const SInt32 width = static_cast<SInt32>(CGTextMeasure(CFSTR("lines000000000"), CGTextStyle{11, false, false}).width);
    return {6, static_cast<SInt16>(left), 24, static_cast<SInt16>(left + std::max<SInt32>(width, 60))};
}

Rect SPREAD_SHEET_class__::Get_Time_Gap_Rect() const
{
    if (!window_ref || c_Variation != KQSpreadsheetType_Transcription)
        return {0, 0, 0, 0};
    const SInt32 left = Ribbon_Buttons_Right() + 50;
    const SInt32 width = static_cast<SInt32>(CGTextMeasure(CFSTR("00000"), CGTextStyle{11, false, false}).width);
    return {28, static_cast<SInt16>(left), 48, static_cast<SInt16>(left + width)};
}

void SPREAD_SHEET_class__::Draw_RED_LOOP_marker_default_Time(const PortDrawing& drawing, const Rect& gap)
{
    drawing.paint(gap, {65535, 65535, 65535});
    drawing.frame(gap, c_Focused_Text && c_Focused_Text == c_Time_Gap_Text ? kBlack : c_Grid_Colour);
    const std::string digits = std::to_string(c_Time_Gap);
    const std::u16string shown = c_Time_Gap_Text ? TXNText(c_Time_Gap_Text) : std::u16string(digits.begin(), digits.end());
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(
        nullptr, reinterpret_cast<const UniChar*>(shown.data()), static_cast<CFIndex>(shown.size())));
    drawing.text(text.get(), gap.left + 3, gap.bottom - 6, kBlack, 11, false);
    drawing.frame(inset(gap, -kRibbonTextInset), darker(c_Ribbon_Colour, 0.7));
    // "loop" ends, and "secs" starts, one width of "." away from the box.
    const CGTextStyle style{10, false, false};
    const double dot = CGTextMeasure(CFSTR("."), style).width;
    const auto loop = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(CFSTR("loop")));
    const auto secs = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(CFSTR("secs")));
    const double baseline = (gap.top + gap.bottom) / 2 + 4;
    drawing.text(loop.get(), gap.left - CGTextMeasure(loop.get(), style).width - dot, baseline, kBlack, 10, false);
    drawing.text(secs.get(), gap.right + dot, baseline, kBlack, 10, false);
}

void SPREAD_SHEET_class__::Draw_Ribbon()
{
    if (!window_ref || c_Drawing_Suspended || c_Print_Context)
        return;
    SInt32 right = Ribbon_Buttons_Right();
    {
        PortDrawing drawing(window_ref);
        if (!drawing.context())
            return;
        const Rect port = Port_Rect(window_ref);
        const Rect ribbon{0, 0, static_cast<SInt16>(c_Ribbon_Height), port.right};
        drawing.paint(ribbon, c_Ribbon_Colour);
        drawing.line(0, static_cast<SInt16>(c_Ribbon_Height - 1), port.right, static_cast<SInt16>(c_Ribbon_Height - 1),
                     c_Grid_Colour);
        if (const Rect lines = Get_Lines_Popup_Rect(); !isEmpty(lines)) {
            drawing.paint(lines, {65535, 65535, 65535});
            drawing.frame(lines, c_Grid_Colour);
            const auto label = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(CFSTR("lines")));
            const std::string shown = CFStringToUTF8(label.get()) + ": " + std::to_string(c_Movie_Lines) + " ▾";
            drawing.text(utf8(shown).get(), lines.left + 5, lines.bottom - 5, kBlack, 11, false);
            right = lines.right;
        }
        if (const Rect gap = Get_Time_Gap_Rect(); !isEmpty(gap)) {
            Draw_RED_LOOP_marker_default_Time(drawing, gap);
            right = std::max<SInt32>(right, gap.right + kTimeGapLabelsWidth);
        }
        const auto kind = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(SPREADSHEET__Variation_Title(c_Variation)));
        std::string info = CFStringToUTF8(kind.get()) + "   " + std::to_string(c_nu_Rows) + " × " +
                           std::to_string(c_nu_Columns);
        drawing.text(utf8(info).get(), right + 20, c_Ribbon_Height / 2 + 5, kBlack, 12, true);
    }
    for (SInt32 n = Get_Next_Valid_Button_Number(window_ref, 0, kRibbonLastButton); n > 0;
         n = Get_Next_Valid_Button_Number(window_ref, n, kRibbonLastButton))
        Draw_Button_v4(window_ref, n);
    Flush_Window_Port(window_ref);
}

void SPREAD_SHEET_class__::Draw_Cell(CGContextRef context, CGFloat height, SInt32 column, SInt32 row)
{
    SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
    if (!cell || cell->c_Height <= 0)
        return;
    const Rect r = Get_Cell_Rect(column, row);
    const auto box = [height](const Rect& q) {
        CGRect rect;
        Copy_Rect_to_CGRect_with_FLIP(q, rect, height);
        return rect;
    };
    CGContextSetRGBFillColor(context, cell->c_Private_Colour.red / 65535.0, cell->c_Private_Colour.green / 65535.0,
                             cell->c_Private_Colour.blue / 65535.0, 1);
    const bool selected = cell->c_Selected && !c_Row_Colour_Popup_Open;
    if (selected)
        CGContextSetRGBFillColor(context, kSelectedColour.red / 65535.0, kSelectedColour.green / 65535.0,
                                 kSelectedColour.blue / 65535.0, 1);
    if (cell->c_Error_Flag)
        CGContextSetRGBFillColor(context, kErrorColour.red / 65535.0, kErrorColour.green / 65535.0,
                                 kErrorColour.blue / 65535.0, 1);
    CGContextFillRect(context, box(r));
    const Rect view = TXNGetViewRect(cell->c_Text);
    if (Cell_Script_Has_Errors(*cell)) {
        Draw_Cell__as_Error(context, height, column, row);
    } else if (cell->c_Movie_Reference) {
        Draw_Cell__as_Movie_Reference(context, height, column, row);
    } else if (!isEmpty(view)) {
        const RGBColor background = TXNGetBackground(cell->c_Text);
        if (selected || cell->c_Error_Flag)
            TXNSetBackground(cell->c_Text, selected ? kSelectedColour : kErrorColour);
        TXNDrawObject(cell->c_Text, context, box(view));
        TXNSetBackground(cell->c_Text, background);
    }
    if (!cell->c_Movie_Reference && !cell->c_Error_Flag && !Cell_Script_Has_Errors(*cell))
        Draw_Cell_SCRIPT_Marker(context, height, column, row);
    CGContextSetRGBStrokeColor(context, c_Grid_Colour.red / 65535.0, c_Grid_Colour.green / 65535.0,
                               c_Grid_Colour.blue / 65535.0, 1);
    CGContextSetLineWidth(context, 1);
    CGContextStrokeRect(context, CGRectMake(r.left - 0.5, height - r.bottom + 0.5, r.right - r.left, r.bottom - r.top));
    Draw_Cell_HIGHLIGHT_Frame_if_necessary(context, height, column, row);
}

SInt32 SPREAD_SHEET_class__::Draw_Cell__as_Movie_Reference(CGContextRef context, CGFloat height, SInt32 column, SInt32 row)
{
    SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
    if (!cell)
        return 0;
    if (!cell->c_Movie_Reference)
        return -1;
    const Rect r = inset(Get_Cell_Rect(column, row), 1);
    const RGBColor& own = cell->c_Background_Colour;
    // A selected or cut cell keeps the shade Draw_Cell gave it.
    if (!(cell->c_Selected && !c_Row_Colour_Popup_Open) && !cell->c_Error_Flag) {
        const bool white = own.red == 65535 && own.green == 65535 && own.blue == 65535;
        const RGBColor background = white ? kMovieReferenceBackground : own;
        CGContextSetRGBFillColor(context, background.red / 65535.0, background.green / 65535.0,
                                 background.blue / 65535.0, 1);
        CGContextFillRect(context, CGRectMake(r.left, height - r.bottom, r.right - r.left, r.bottom - r.top));
    }
    const RGBColor ink = long{own.red} + own.green + own.blue < 60000 ? RGBColor{65535, 65535, 65535} : kBlack;
    const CGTextStyle style{10, false, false};
    const auto show = [&](CFStringRef text, double x, double baseline, const RGBColor& colour) {
        CGContextSetRGBFillColor(context, colour.red / 65535.0, colour.green / 65535.0, colour.blue / 65535.0, 1);
        return CGContextShowTextAtPoint(context, text, style, CGPointMake(x, height - baseline));
    };
    const CGTextMetrics font = CGTextMeasure(CFSTR("0"), style);
    const double lineHeight = std::ceil(font.ascent - font.descender);
    const bool compact = c_Compact_Movie_References;
    const double x = r.left + (compact ? 5 : 32);
    double baseline = r.top + 3 + lineHeight;
    if (!compact) {
        const SInt16 icon = cell->c_Movie_Link_Focus ? kMovieIconHighlighted : kMovieIcon;
        const Rect bounds = Get_Picture_Rect(icon);
        CG__Draw_Picture(context, r.left + 5, height - (r.top + 7) - (bounds.bottom - bounds.top), icon);
    }
    if (cell->details().c_Movie_Times && CFArrayGetCount(cell->details().c_Movie_Times.get()) > 0) {
        if (cell->c_Text && !TXNIsReadOnly(cell->c_Text))
            TXNSetReadOnly(cell->c_Text, true);
        const auto count = utf8(std::to_string(CFArrayGetCount(cell->details().c_Movie_Times.get())) + " instances");
        show(count.get(), x, baseline, ink);
        return 0;
    }
    const std::string duration = SPREADSHEET__Time_Text(cell->details().c_Movie_End - cell->details().c_Movie_Start);
    const auto first = utf8(SPREADSHEET__Time_Text(cell->details().c_Movie_Start) + "   " +
                            (compact ? duration : SPREADSHEET__Time_Text(cell->details().c_Movie_End)));
    const double width = show(first.get(), x, baseline, ink);
    double titleX = x + width + CGTextMeasure(CFSTR("0--"), style).width;
    if (!compact) {
        baseline += lineHeight;
        show(utf8(duration).get(), x, baseline, ink);
        baseline += lineHeight;
        titleX = x;
    }
    if (cell->details().c_Linked_Timeline_ID.empty())
        return 0;
    if (WindowRef timeline = SPREADSHEET__Timeline_Window_from_ID(cell->details().c_Linked_Timeline_ID)) {
        CFStringRef title = nullptr;
        if (CopyWindowTitleAsCFString(timeline, &title) == noErr && title) {
            const auto owned = CFRef<CFStringRef>::adopt(title);
            show(owned.get(), titleX, baseline, ink);
            if (CFStringGetLength(owned.get()) > 0)
                cell->editDetails().c_Linked_Timeline_Name = CFStringToUTF8(owned.get());
        }
    } else if (!cell->details().c_Linked_Timeline_Name.empty()) {
        show(utf8(cell->details().c_Linked_Timeline_Name).get(), titleX, baseline, cell->details().c_Movie_Path.empty() ? kRed : kFramedGrey);
    }
    return 0;
}

SInt32 SPREAD_SHEET_class__::Draw_Cell__as_Error(CGContextRef context, CGFloat height, SInt32 column, SInt32 row)
{
    const SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
    if (!cell)
        return 0;
    if (!Cell_Script_Has_Errors(*cell))
        return -1;
    const Rect r = inset(Get_Cell_Rect(column, row), 1);
    const SInt32 width = r.right - r.left;
    const SInt32 tall = r.bottom - r.top;
    const SInt32 side = std::min({width, tall, SInt32{16}});
    const CFRef<CGImageRef> icon = CFRef<CGImageRef>::adopt(Copy_PNG_Resource_Image(CFSTR("caution.png")));
    if (!icon) {
        std::fprintf(stderr, "Unable to get icon in Draw_Cell__as_Error\n");
    } else if (side > 0) {
        const SInt32 left = r.left + (width - side) / 2;
        const SInt32 top = r.top + (tall - side) / 2;
        CGContextDrawImage(context, CGRectMake(left, height - top - side, side, side), icon.get());
    }
    return 0;
}

void SPREAD_SHEET_class__::Draw_Cell_HIGHLIGHT_Frame_if_necessary(CGContextRef context, CGFloat height, SInt32 column,
                                                                  SInt32 row)
{
    const SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
    if (!cell || !cell->c_Text || (cell->c_Text != c_Focused_Text && cell->c_Text != c_Framed_Text))
        return;
    const RGBColor& colour = cell->c_Text == c_Focused_Text ? kFocusBlue : kFramedGrey;
    // The cell's rectangle shares its right and bottom lines with its neighbours: inset by one, the
    // frame lies just inside the grid lines.
    const Rect r = Get_Cell_Rect(column, row);
    CGContextSetRGBStrokeColor(context, colour.red / 65535.0, colour.green / 65535.0, colour.blue / 65535.0, 1);
    CGContextSetLineWidth(context, 1);
    CGContextStrokeRect(context, CGRectMake(r.left + 1.5, height - r.bottom + 0.5, r.right - r.left - 2, r.bottom - r.top - 2));
}

void SPREAD_SHEET_class__::Draw_Column_Header_HIGHLIGHT_if_necessary(const PortDrawing& drawing, SInt32 column,
                                                                     SInt32 level)
{
    const SPREADSHEET_COLUMN_class__* col = Get_COLUMN_Ptr(column);
    if (!col || level < 0 || level >= kMaximumTitleLevels)
        return;
    TXNObject title = col->c_Title_Text[static_cast<std::size_t>(level)];
    if (!title || (title != c_Focused_Text && title != c_Framed_Text))
        return;
    const RGBColor& colour = title == c_Focused_Text ? kGreen : kFramedGrey;
    const Rect r = Get_Title_Rect(column, level);
    drawing.frame(inset(r, 1), colour);
    drawing.frame(inset(r, 2), colour);
}

void SPREAD_SHEET_class__::Draw_Cell_SCRIPT_Marker(CGContextRef context, CGFloat height, SInt32 column, SInt32 row)
{
    const SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
    if (!cell || cell->details().c_Script_Text.empty())
        return;
    const Rect r = Get_Cell_Rect(column, row);
    CGContextSetRGBFillColor(context, kGreen.red / 65535.0, kGreen.green / 65535.0,
                             kGreen.blue / 65535.0, 1);
    // The lines from (left + 1, top + 1 + i) to (left + 1 + i, top + 1), i = 0 to 3, pixel by pixel.
    for (SInt32 i = 0; i < 4; ++i)
        for (SInt32 j = 0; j <= i; ++j)
            CGContextFillRect(context, CGRectMake(r.left + 1 + j, height - (r.top + 1 + i - j) - 1, 1, 1));
}

void SPREAD_SHEET_class__::Draw_Content_()
{
    if (!window_ref || c_Drawing_Suspended || c_Print_Context)
        return;
    Draw_Grid();
    Draw_Scroll_Bars();
    Flush_Window_Port(window_ref);
}

void SPREAD_SHEET_class__::Draw_Grid()
{
    PortDrawing drawing(window_ref);
    CGContextRef context = drawing.context();
    if (!context)
        return;
    const CGFloat height = drawing.height();
    const Rect content = Get_Content_Display_Rect();
    const Rect port = Port_Rect(window_ref);
    drawing.paint({content.top, 0, port.bottom, port.right}, kRibbonColour);
    const SInt16 headerBottom = static_cast<SInt16>(Header_Bottom());
    const Rect columnsArea{content.top, static_cast<SInt16>(c_Row_Number_Width), content.bottom, content.right};

    // Column numbers and titles.
    CGContextSaveGState(context);
    drawing.clip(columnsArea);
    for (SInt32 column = 1; column <= c_nu_Columns; ++column) {
        const SPREADSHEET_COLUMN_class__* col = Get_COLUMN_Ptr(column);
        const Rect number = Get_Column_Number_Rect(column);
        if (col->c_Width <= 0 || number.left >= content.right || number.right <= c_Row_Number_Width)
            continue;
        Draw_Column_HEADER_and_Number(drawing, column);
        Draw_Column_name_with_background___MuTitle(drawing, column);
    }
    CGContextRestoreGState(context);

    const auto [firstInView, endOfView] = Rows_in_View(headerBottom, content.bottom);
    const auto rowsInView = std::views::iota(firstInView, endOfView);

    // Cells of the rows in view.
    CGContextSaveGState(context);
    drawing.clip({headerBottom, static_cast<SInt16>(c_Row_Number_Width), content.bottom, content.right});
    for (SInt32 row : rowsInView) {
        if (!Is_Row_Visible(row))
            continue;
        for (SInt32 column = 1; column <= c_nu_Columns; ++column) {
            const Rect r = Get_Cell_Rect(column, row);
            if (!isEmpty(Get_Rect_Intersection(r, columnsArea)))
                Draw_Cell(context, height, column, row);
        }
    }
    CGContextRestoreGState(context);

    // Row numbers.
    CGContextSaveGState(context);
    drawing.clip({headerBottom, 0, content.bottom, static_cast<SInt16>(c_Row_Number_Width)});
    for (SInt32 row : rowsInView) {
        if (Is_Row_Visible(row))
            Draw_Row_Number(drawing, row);
    }
    CGContextRestoreGState(context);
    drawing.paint({content.top, 0, headerBottom, static_cast<SInt16>(c_Row_Number_Width)}, kNumberColour);
    drawing.frame({content.top, 0, headerBottom, static_cast<SInt16>(c_Row_Number_Width)}, c_Grid_Colour);
    Draw_Rect_Above_Row_Numbers(drawing);
}

std::pair<SInt32, SInt32> SPREAD_SHEET_class__::Rows_in_View(SInt32 top, SInt32 bottom) const
{
    // Rows lie top to bottom in order, so the ones in view form one run.
    const auto rows = std::views::iota(SInt32{1}, c_nu_Rows + 1);
    const auto first = std::ranges::partition_point(rows, [&](SInt32 row) { return Get_Row_Number_Rect(row).bottom <= top; });
    const auto last = std::ranges::partition_point(std::ranges::subrange(first, rows.end()),
                                                   [&](SInt32 row) { return Get_Row_Number_Rect(row).top < bottom; });
    return {*first, *last};
}

void SPREAD_SHEET_class__::Draw_Column_HEADER_and_Number(const PortDrawing& drawing, SInt32 column)
{
    const Rect number = Get_Column_Number_Rect(column);
    drawing.paint(number, kNumberColour);
    drawing.frame(number, c_Grid_Colour);
    Draw_Column_Icons(drawing, column);
}

void SPREAD_SHEET_class__::Draw_Column_name_with_background___MuTitle(const PortDrawing& drawing, SInt32 column)
{
    const SPREADSHEET_COLUMN_class__* col = Get_COLUMN_Ptr(column);
    for (SInt32 level = 0; level < c_nu_Title_Levels; ++level) {
        const Rect title = Get_Title_Rect(column, level);
        TXNObject object = col->c_Title_Text[static_cast<std::size_t>(level)];
        drawing.paint(title, col->c_Title_Background);
        const Rect view = TXNGetViewRect(object);
        if (level == 0 && col->c_Header_Shows_Total_Time)
            Draw_Total_Time_Title(drawing, *col, title);
        else if (!isEmpty(view))
            TXNDrawObject(object, drawing.context(), drawing.cgRect(view));
        drawing.frame(title, c_Grid_Colour);
        Draw_Column_Header_HIGHLIGHT_if_necessary(drawing, column, level);
    }
}

SInt32 SPREAD_SHEET_class__::Draw_Visible_Column(const PortDrawing& drawing, SInt32 column)
{
    if (column < 1)
        return -2;
    if (column > c_nu_Columns)
        return -1;
    CGContextRef context = drawing.context();
    const Rect content = Get_Content_Display_Rect();
    const Rect title = Get_Title_Rect(column, 0);
    if (!context || (!c_Offscreen_Drawing && (title.right < c_Row_Number_Width || title.left > content.right)))
        return 0;
    Draw_Column_HEADER_and_Number(drawing, column);
    Draw_Column_name_with_background___MuTitle(drawing, column);
    // Off screen the cells reach down as far as the image does.
    constexpr SInt16 kOffscreenBottom = 30000;
    const SInt16 headerBottom = static_cast<SInt16>(Header_Bottom());
    const SInt16 bottom = c_Offscreen_Drawing ? kOffscreenBottom : content.bottom;
    CGContextSaveGState(context);
    drawing.clip({headerBottom, title.left, bottom, c_Offscreen_Drawing ? title.right : std::min(title.right, content.right)});
    const auto [first, end] = Rows_in_View(headerBottom, bottom);
    for (SInt32 row = first; row < end; ++row) {
        if (Is_Row_Visible(row))
            Draw_Cell(context, drawing.height(), column, row);
    }
    CGContextRestoreGState(context);
    return 0;
}

void SPREAD_SHEET_class__::Draw_Row_Number(const PortDrawing& drawing, SInt32 row)
{
    const Rect r = Get_Row_Number_Rect(row);
    bool linked = false;
    bool selected = false;
    for (SInt32 column = 1; column <= c_nu_Columns; ++column) {
        const SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
        linked = linked || cell->c_Movie_Link_Focus;
        selected = selected || (cell->c_Selected && !c_Row_Colour_Popup_Open);
    }
    drawing.paint(r, selected ? kSelectedColour : linked ? c_Link_Row_Number_Colour : kNumberColour);
    drawing.frame(r, c_Grid_Colour);
    drawing.text(utf8(std::to_string(row)).get(), 4, r.top + 15, kBlack, 10, false);
}

void SPREAD_SHEET_class__::Draw_Row_into(const PortDrawing& drawing, SInt32 row)
{
    CGContextRef context = drawing.context();
    if (!context)
        return;
    for (SInt32 column = 1; column <= c_nu_Columns; ++column)
        Draw_Cell(context, drawing.height(), column, row);
    Draw_Row_Number(drawing, row);
}

void SPREAD_SHEET_class__::Draw_Rect_Above_Row_Numbers(const PortDrawing& drawing)
{
    const Rect box{static_cast<SInt16>(c_Ribbon_Height), 0, static_cast<SInt16>(c_Ribbon_Height + c_Column_Number_Height + 1),
                   static_cast<SInt16>(c_Row_Number_Width + 1)};
    drawing.frame(box, darker(c_Grid_Colour, 0.6));
    drawing.paint(inset(box, 1), lighter(c_Grid_Colour, 0.95));
    Rect drawn{};
    QDX_Draw_Picture_centered(static_cast<SInt16>(box.right / 2), static_cast<SInt16>((box.top + box.bottom) / 2),
                              Corner_Picture_for_Variation(c_Variation), drawing.context(), drawn, drawing.height());
}
