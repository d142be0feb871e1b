#include "spread_sheet.h"
#include "core/time.h"
#include "platform/cf/string.h"
#include "ui/undo_dispatcher.h"

namespace {

const std::u16string& fieldValue(const SPREADSHEET_CELL_class__& cell, Sheet_Cell_Field field)
{
    switch (field) {
    case Sheet_Cell_Field::text:
        return TXNText(cell.c_Text);
    case Sheet_Cell_Field::script:
        return cell.details().c_Script_Text;
    case Sheet_Cell_Field::script_title:
        break;
    }
    return cell.details().c_Script_Title;
}

}  // namespace

void SPREAD_SHEET_class__::Replace_Cell_Field(SInt32 column, SInt32 row, Sheet_Cell_Field field, std::u16string_view value,
                                              UInt64 run)
{
    SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
    if (!cell || !cell->c_Text)
        return;
    if (field == Sheet_Cell_Field::text && (cell->c_Movie_Reference || Get_COLUMN_Ptr(column)->c_Locked))
        return;
    if (g_last_undo_action != kSheetUndoReplace || g_last_undo_Window != window_ref || c_Replace_Undo_Run != run) {
        Prepare_Undo(kSheetUndoReplace, window_ref);
        for (auto& each : c_Columns)
            for (auto& other : each->c_Cells)
                if (SPREADSHEET_CELL_Details* details = other->existingDetails())
                    details->c_Replace_Undo.clear();
        c_Replace_Undo_Run = run;
    }
    std::u16string before = fieldValue(*cell, field);
    switch (field) {
    case Sheet_Cell_Field::text:
        TXNSetTextUTF16(cell->c_Text, std::u16string(value));
        break;
    case Sheet_Cell_Field::script:
        Set_CELL_Script(column, row, value);
        break;
    case Sheet_Cell_Field::script_title:
        Set_CELL_Script_Title(*cell, value);
        break;
    }
    const std::u16string& after = fieldValue(*cell, field);
    if (after == before)
        return;
    cell->editDetails().c_Replace_Undo.push_back({field, std::move(before), after});
    c_Dirty = 1;
    c_Last_Change = Secs();
}

SInt32 SPREAD_SHEET_class__::UNDO_replace_in_cells()
{
    for (SInt32 column = 1; column <= c_nu_Columns; ++column)
        for (SInt32 row = 1; row <= c_nu_Rows; ++row) {
            SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
            // Latest first, so that a field replaced twice in one run gets its first value back.
            for (auto change = cell->details().c_Replace_Undo.rbegin(); change != cell->details().c_Replace_Undo.rend(); ++change) {
                if (fieldValue(*cell, change->field) != change->after)
                    continue;
                if (change->field == Sheet_Cell_Field::text)
                    TXNSetTextUTF16(cell->c_Text, change->before);
                else if (change->field == Sheet_Cell_Field::script)
                    Set_CELL_Script(column, row, change->before);
                else
                    Set_CELL_Script_Title(*cell, change->before);
                c_Dirty = 1;
            }
            if (SPREADSHEET_CELL_Details* details = cell->existingDetails())
                details->c_Replace_Undo.clear();
        }
    return 0;
}

void SPREAD_SHEET_class__::Set_CELL_Script_Title(SPREADSHEET_CELL_class__& cell, std::u16string_view title)
{
    cell.editDetails().c_Script_Title = title;
    if (cell.details().c_Script_Data) {
        const auto text = CFRef<CFStringRef>::adopt(
            CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(title.data()), static_cast<CFIndex>(title.size())));
        cell.details().c_Script_Data->setScript_title(text.get());
    }
}
