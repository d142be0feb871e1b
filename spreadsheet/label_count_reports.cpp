#include "spreadsheet/label_count_reports.h"

#include "core/text/string_conversions.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "platform/appkit/graphics.h"
#include "platform/cf/string.h"
#include "platform/toolbox/memory.h"
#include "spreadsheet/spread_sheet.h"
#include "ui/windows/front_windows.h"
#include "ui/translation.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr SInt32 kWidestCountColumn = 200;
constexpr CGFloat kTitleFontSize = 12;

bool g_Applying_Codes_by_Labels = false;

CFRef<CFStringRef> countText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

bool isEmptyText(CFStringRef text)
{
    return !text || CFStringGetLength(text) == 0;
}

CFRef<CFStringRef> columnTitleOf(const SPREAD_SHEET_class__& sheet, SInt32 column)
{
    return CFRef<CFStringRef>::adopt(sheet.Get_Column_Title(column));
}

CFRef<CFStringRef> cellTextOf(const SPREAD_SHEET_class__& sheet, SInt32 column, SInt32 row)
{
    return CFRef<CFStringRef>::adopt(sheet.Get_Cell_as_cfString(column, row));
}

CFRef<CFStringRef> timelineTitle(WindowRef window)
{
    CFStringRef title = nullptr;
    std::ignore = CopyWindowTitleAsCFString(window, &title);
    return CFRef<CFStringRef>::adopt(title);
}

SPREAD_SHEET_class__* frontCountSheet()
{
    return SPREAD_SHEET_class__::of(Front_Window_Of_Type(SPREAD_SHEET_WINDOW));
}

// The timeline windows, front to back.
std::vector<WindowRef> timelineWindows()
{
    std::vector<WindowRef> windows;
    for (WindowRef window = Front_Window_Of_Type(TIMELINE_WINDOW); window; window = Get_Next_Window_Of_Type(window, TIMELINE_WINDOW))
        windows.push_back(window);
    return windows;
}

SInt32 countColumnWidth(CFStringRef title, CGFloat widthFactor, SInt32 margin)
{
    const CGFloat width = CGTextMeasure(title, CGTextStyle{kTitleFontSize}).width;
    return std::min(kWidestCountColumn, static_cast<SInt32>(width * widthFactor) + margin);
}

// The column titled so, added at the right with the width when there is none.
SInt32 columnTitled(SPREAD_SHEET_class__& sheet, CFStringRef title, SInt32 width)
{
    if (const SInt32 column = sheet.Get_First_Column_with_Title(title))
        return column;
    const SInt32 column = sheet.Add_Column(1);
    sheet.Set_Column_Title(column, title);
    sheet.Set_Column_Width_to(column, width);
    return column;
}

void emptyColumn(SPREAD_SHEET_class__& sheet, SInt32 column)
{
    for (SInt32 row = 1; row <= sheet.c_nu_Rows; ++row)
        sheet.Clear_Cell(column, row);
}

void redrawCounts(SPREAD_SHEET_class__& sheet)
{
    sheet.COMPLETELY_Recalculate_Text_Cell_All_CELL_Rects();
    sheet.COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
}

}  // namespace

SInt32 STATS__Count_Labels_in_Row(CFStringRef label, CFStringRef rowName, WindowRef timelineWindow)
{
    if (isEmptyText(rowName) || !timelineWindow || windowType_F(timelineWindow) != TIMELINE_WINDOW)
        return 0;
    const Time_Line__* timeline = Class_TiLi(timelineWindow);
    if (!timeline)
        return 0;
    const SInt32 row = timeline->Get_Row_with_category_Name_cf(rowName);
    if (row == 0)
        return 0;
    Str255 bytes{};
    Copy_CFString_to_pStr(label, bytes);
    Handle text = NewHandle(bytes[0]);
    if (!text)
        return 0;
    std::memcpy(*text, bytes + 1, bytes[0]);
    SInt32 count = 0;
    for (SInt32 instance = 1; instance <= timeline->Get_Number_of_VISIBLE_Instances_In_row(row); ++instance)
        count += std::max<SInt32>(0, timeline->Count_cStr_visible_XLabels_in_Instance(row, instance, text, 0));
    DisposeHandle(text);
    return count;
}

SInt32 REPORT__Apply_Codes_by_Labels_Report()
{
    if (g_Applying_Codes_by_Labels)
        return 0;
    const WindowRef timeline = Front_Window_Of_Type(TIMELINE_WINDOW);
    if (!timeline) {
        MSG_trans(PSTR("A timeline is required for this procedure."));
        return -1;
    }
    if (!Front_Window_Of_Type(SPREAD_SHEET_WINDOW)) {
        MSG_trans(PSTR("A statistical window is required for this procedure."));
        return -1;
    }
    SPREAD_SHEET_class__* sheet = frontCountSheet();
    if (!sheet)
        return 0;
    sheet->Delete_PERMANENTLY_Zero_Width_Columns();
    sheet->Delete_PERMANENTLY_Zero_Height_ROWs();
    if (sheet->c_nu_Columns < 2) {
        MSG_trans(PSTR("This procedure requires at least 2 columns."));
        return -1;
    }
    g_Applying_Codes_by_Labels = true;
    for (SInt32 row = 1; row <= sheet->c_nu_Rows; ++row) {
        const CFRef<CFStringRef> label = cellTextOf(*sheet, 1, row);
        if (isEmptyText(label.get()))
            continue;
        for (SInt32 column = 2; column <= sheet->c_nu_Columns; ++column) {
            const CFRef<CFStringRef> code = columnTitleOf(*sheet, column);
            if (!code || !sheet->Get_CELL_Ptr(column, row))
                continue;
            const SInt32 count = STATS__Count_Labels_in_Row(label.get(), code.get(), timeline);
            sheet->Set_Cell_To_CFString(column, row, countText(std::to_string(count)).get());
            sheet->c_Dirty = 1;
        }
    }
    redrawCounts(*sheet);
    g_Applying_Codes_by_Labels = false;
    return 0;
}

SInt32 REPORT__Apply_labels_for_single_code_across_open_Timelines()
{
    const std::vector<WindowRef> timelines = timelineWindows();
    if (timelines.empty()) {
        MSG_trans(PSTR("At least one timeline is required for this procedure."));
        return -1;
    }
    if (!Front_Window_Of_Type(SPREAD_SHEET_WINDOW)) {
        MSG_trans(PSTR("A statistical window is required for this procedure."));
        return -1;
    }
    SPREAD_SHEET_class__* sheet = frontCountSheet();
    if (!sheet)
        return -3;
    const CFRef<CFStringRef> code = columnTitleOf(*sheet, 1);
    if (isEmptyText(code.get())) {
        MSG_trans(PSTR("Please type a code in the title of column 1."));
        return -1;
    }
    sheet->Delete_PERMANENTLY_Zero_Width_Columns();
    for (WindowRef window : timelines) {
        const CFRef<CFStringRef> title = timelineTitle(window);
        columnTitled(*sheet, title.get(), countColumnWidth(title.get(), 1.05, 10));
    }
    const auto totalTitle = CFRef<CFStringRef>::retain(KQTranslate(CFSTR("Total"), nullptr));
    if (timelines.size() > 1)
        columnTitled(*sheet, totalTitle.get(), countColumnWidth(totalTitle.get(), 1, 20));
    const SInt32 total = sheet->Get_First_Column_with_Title(totalTitle.get());
    if (total)
        emptyColumn(*sheet, total);
    bool found = false;
    for (WindowRef window : timelines) {
        const SInt32 column = sheet->Get_First_Column_with_Title(timelineTitle(window).get());
        if (!column)
            continue;
        emptyColumn(*sheet, column);
        const Time_Line__* timeline = Class_TiLi(window);
        if (!timeline || !timeline->Get_Row_with_category_Name_cf(code.get()))
            continue;
        found = true;
        for (SInt32 row = 1; row <= sheet->c_nu_Rows; ++row) {
            const CFRef<CFStringRef> label = cellTextOf(*sheet, 1, row);
            if (isEmptyText(label.get()))
                continue;
            const SInt32 count = STATS__Count_Labels_in_Row(label.get(), code.get(), window);
            if (count == 0)
                continue;
            sheet->Set_Cell_To_CFString(column, row, countText(std::to_string(count)).get());
            if (!total)
                continue;
            const CFRef<CFStringRef> sum = cellTextOf(*sheet, total, row);
            const long running = count + (sum ? std::strtol(CFStringToUTF8(sum.get()).c_str(), nullptr, 10) : 0);
            if (running != 0)
                sheet->Set_Cell_To_CFString(total, row, countText(std::to_string(running)).get());
        }
    }
    sheet->c_Dirty = 1;
    redrawCounts(*sheet);
    if (!found)
        SPREADSHEET__Message("No rows with the name **1** were found in any of the open Timelines.", code.get());
    return 0;
}
