#include "found_cells.h"

#include "spreadsheet/spread_sheet.h"
#include "objects/spreadsheet_grid_wrappers.h"
#include "spreadsheet/spreadsheet_wrappers.h"

#include <algorithm>

namespace {

bool rowIsMarked(const SPREAD_SHEET_class__& sheet, SInt32 row)
{
    for (SInt32 column = 1; column <= sheet.c_nu_Columns; ++column)
        if (sheet.Get_CELL_Ptr(column, row)->c_Marked_For_Play > 0)
            return true;
    return false;
}

}  // namespace

WindowRef SPREADSHEET__New_Sheet_from_Found_Cells(const std::vector<SpreadsheetCell_XB*>& cells, SInt32 before, SInt32 after)
{
    std::vector<WindowRef> windows;
    for (SpreadsheetCell_XB* cell : cells)
        if (cell->p_isInSheet() && std::find(windows.begin(), windows.end(), cell->p_spreadsheet()->p_windowRef()) == windows.end())
            windows.push_back(cell->p_spreadsheet()->p_windowRef());
    for (WindowRef window : windows)
        for (auto& column : SPREAD_SHEET_class__::of(window)->c_Columns)
            for (auto& cell : column->c_Cells)
                cell->c_Marked_For_Play = std::min<SInt8>(cell->c_Marked_For_Play, 0);
    for (SpreadsheetCell_XB* cell : cells)
        if (cell->p_isInSheet())
            cell->p_spreadsheet()->setP_markedForPlaying(cell->p_rowIndex(), cell->p_columnIndex(), true);
    SInt32 variation = KQSpreadsheetType_Statistical;
    bool first = true;
    for (WindowRef window : windows) {
        SPREAD_SHEET_class__& sheet = *SPREAD_SHEET_class__::of(window);
        sheet.Expand_Rows_Marked_for_PLAYING(before, after);
        for (SInt32 row = 1; first && row <= sheet.c_nu_Rows; ++row)
            if (rowIsMarked(sheet, row)) {
                variation = sheet.c_Variation;
                first = false;
            }
    }
    KQSpreadsheetWrapper* made = KQSpreadsheetWrapper::createNewSpreadsheetOfType_makeVisible(variation, true);
    if (!made)
        return nullptr;
    for (WindowRef window : windows)
        SPREADSHEET__Copy_Rows_with_any_cell_marked_for_PLAYing_to_find_output(window, made->windowRef());
    return made->windowRef();
}

void SPREADSHEET__Clear_Find_Formatting_of_Shown_Sheets()
{
    KQSpreadsheetWrapper::eachVisibleSpreadsheet([](KQSpreadsheetWrapper* wrapper, bool&) {
        SPREAD_SHEET_class__* sheet = wrapper->spreadsheet();
        sheet->Clear_Colour_Underline_etc_from_all_Cells(1, 1);
        sheet->c_Dirty = 1;
        sheet->COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(0);
    });
}
