#include "sheet_script_access.h"

#include "scripting/script_cell_access.h"
#include "spread_sheet.h"
#include "core/window_types.h"
#include "ui/windows/front_windows.h"

namespace {

std::u16string windowTitle(WindowRef window)
{
    CFStringRef title = nullptr;
    if (CopyWindowTitleAsCFString(window, &title) != noErr || !title)
        return {};
    const auto owned = CFRef<CFStringRef>::adopt(title);
    return owned->characters();
}

bool inWindowList(WindowRef window)
{
    for (WindowRef each = GetWindowList(); each; each = GetNextWindow(each))
        if (each == window)
            return true;
    return false;
}

// The sheet of that title, front to back; without one a cell script's own sheet, for other scripts
// the front sheet.
SPREAD_SHEET_class__* sheetFor(const script_data_threads_WX& run, const std::u16string* title)
{
    if (title) {
        for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window))
            if (SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window); sheet && windowTitle(window) == *title)
                return sheet;
        return nullptr;
    }
    if (const auto* cell = dynamic_cast<const script_data_cell_WX*>(&run)) {
        WindowRef own = cell->spreadsheet_window();
        return own && inWindowList(own) ? SPREAD_SHEET_class__::of(own) : nullptr;
    }
    return SPREAD_SHEET_class__::of(Front_Window_Of_Type(SPREAD_SHEET_WINDOW));
}

RGBColor rgbOf(const KQScriptColour& colour)
{
    const auto channel = [](float value) { return static_cast<unsigned short>(value * 65535); };
    return RGBColor{channel(colour.red), channel(colour.green), channel(colour.blue)};
}

class OpenSheets final : public KQScriptSheets {
public:
    std::optional<KQScriptCell> cell(const script_data_threads_WX& run, const std::u16string* title, std::int32_t row,
                                     std::int32_t column) override
    {
        SPREAD_SHEET_class__* sheet = sheetFor(run, title);
        SPREADSHEET_CELL_class__* cell = sheet ? sheet->Get_CELL_Ptr(column, row) : nullptr;
        if (!cell)
            return std::nullopt;
        return KQScriptCell{sheet->Get_Cell_Text(column, row), cell->details().c_Script_Data};
    }

    std::optional<KQScriptCellPlace> cellWithTitle(const script_data_threads_WX& run, const std::u16string* title,
                                                   const std::u16string& cellTitle) override
    {
        SPREAD_SHEET_class__* sheet = sheetFor(run, title);
        if (!sheet)
            return std::nullopt;
        for (SInt32 row = 1; row <= sheet->c_nu_Rows; ++row)
            for (SInt32 column = 1; column <= sheet->c_nu_Columns; ++column) {
                const SPREADSHEET_CELL_class__* cell = sheet->Get_CELL_Ptr(column, row);
                if (cell && !cell->details().c_Script_Title.empty() && scriptSameIgnoringCase(cell->details().c_Script_Title, cellTitle))
                    return KQScriptCellPlace{row, column};
            }
        return std::nullopt;
    }

    std::int32_t columnWithTitle(const script_data_threads_WX& run, const std::u16string* title,
                                 const std::u16string& columnTitle) override
    {
        SPREAD_SHEET_class__* sheet = sheetFor(run, title);
        if (!sheet)
            return -1;
        for (SInt32 column = 1; column <= sheet->c_nu_Columns; ++column)
            for (SInt32 level = 0; level < kMaximumTitleLevels; ++level) {
                const auto text = CFRef<CFStringRef>::adopt(sheet->Get_Column_Title(column, level));
                if (text && scriptSameIgnoringCase(text->characters(), columnTitle))
                    return column;
            }
        return -1;
    }

    bool setCellColour(const script_data_threads_WX& run, const std::u16string* title, std::int32_t row,
                       std::int32_t column, const KQScriptColour& colour) override
    {
        SPREAD_SHEET_class__* sheet = sheetFor(run, title);
        SPREADSHEET_CELL_class__* cell = sheet ? sheet->Get_CELL_Ptr(column, row) : nullptr;
        if (!cell)
            return false;
        if (!cell->c_Text)
            return true;
        SInt32 changed = 0;
        sheet->TXN_Set_Object_Background_Colour(column, row, 0, rgbOf(colour), 1, changed);
        sheet->Draw_Content_();
        return true;
    }

    bool setRowColour(const script_data_threads_WX& run, const std::u16string* title, std::int32_t row,
                      const KQScriptColour& colour) override
    {
        SPREAD_SHEET_class__* sheet = sheetFor(run, title);
        if (!sheet || row > sheet->c_nu_Rows)
            return false;
        sheet->Set_Background_Colour_for_all_CELLS_in_Row(row, rgbOf(colour));
        sheet->Draw_Content_();
        return true;
    }
};

}  // namespace

void registerScriptSheets()
{
    static OpenSheets sheets;
    setScriptSheets(&sheets);
}
