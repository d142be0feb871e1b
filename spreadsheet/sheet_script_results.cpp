#include "sheet_script_results.h"

#include "scripting/script_manager.h"
#include "spread_sheet.h"
#include "platform/appkit/services/notification_center.h"

namespace {

// The cell shows its script's text result; false when there is none or the cell shows it already.
bool showScriptResult(SPREADSHEET_CELL_class__& cell)
{
    const std::optional<std::u16string> result = cell.details().c_Script_Data->script_result();
    if (!result || !cell.c_Text || !cell.details().c_Script_Data->result_instance_list().empty())
        return false;
    if (!cell.c_Movie_Reference && TXNText(cell.c_Text) == *result)
        return false;
    TXNSetReadOnly(cell.c_Text, false);
    TXNSetTextUTF16(cell.c_Text, *result);
    if (SPREADSHEET_CELL_Details* details = cell.existingDetails())
        details->c_Movie_Path.clear();
    CFArrayRemoveAllValues(cell.details().c_Movie_Times.get());
    cell.c_Movie_Reference = 0;
    return true;
}

}  // namespace

void SPREADSHEET__Prepare_Cell_Script_Records()
{
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
        if (!sheet)
            continue;
        for (SInt32 column = 1; column <= sheet->c_nu_Columns; ++column)
            for (SInt32 row = 1; row <= sheet->c_nu_Rows; ++row)
                if (const SPREADSHEET_CELL_class__* cell = sheet->Get_CELL_Ptr(column, row);
                    cell && (cell->details().c_Script_Data || !cell->details().c_Script_Text.empty()))
                    sheet->Get_CELL_Script_Data(column, row);
    }
}

void SPREADSHEET__Show_Script_Results()
{
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
        if (!sheet)
            continue;
        bool changed = false;
        for (auto& column : sheet->c_Columns)
            for (auto& cell : column->c_Cells)
                if (cell->details().c_Script_Data && showScriptResult(*cell))
                    changed = true;
        if (!changed)
            continue;
        sheet->c_Dirty = 1;
        sheet->Clear_All_cached_TXN_as_cfStr();
        sheet->COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    }
}

void registerCellScriptResults()
{
    static const NSNotificationCenter::Token token = NSNotificationCenter::defaultCenter()->addObserver(
        scriptDidFinishNoticeName(), nullptr, [](const NSNotification&) { SPREADSHEET__Show_Script_Results(); });
    (void)token;
}
