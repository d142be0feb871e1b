#include "analysis/window_kinds.h"

#include "analysis/search_window.h"
#include "spreadsheet/spread_sheet.h"
#include "core/window_types.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_zoom.h"

namespace {

class SpreadsheetWindowKind : public WindowKind {
public:
    bool contentClick(WindowRef window, Point where, UInt16 modifiers) override
    {
        if (SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window)) {
            const WindowKindClick click = WINDOW__Local_Click(window, where, modifiers);
            sheet->Handle_Click_In_Content(click.where, click.modifiers, click.clicks);
        }
        return true;
    }
    void keyDown(WindowRef window, UInt8 character, UInt16 keyCode, UInt32 modifiers) override
    {
        if (SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window))
            sheet->Do_Key_Down(character, keyCode, modifiers);
    }
    void undo(WindowRef window) override
    {
        if (SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window))
            sheet->Do_UNDO();
    }
    void selectAll(WindowRef window) override
    {
        if (SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window))
            sheet->Select_All();
    }
    INDEX_class* ribbonButtons(WindowRef window) override
    {
        SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
        return sheet ? &sheet->c_Buttons : nullptr;
    }
    bool ribbonColour(WindowRef window, RGBColor& colour) override
    {
        SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
        if (sheet)
            colour = sheet->c_Ribbon_Colour;
        return sheet != nullptr;
    }
    bool textHasFocus(WindowRef window) override
    {
        const SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
        return sheet && sheet->c_Focused_Text != nullptr;
    }
    SInt32 navigationKey(WindowRef window, UInt8 character, UInt32 modifiers) override
    {
        SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
        return sheet ? sheet->KEY_DOWN__Handle_special_Keys(character, modifiers, 0) : 0;
    }
    void copySelectionToOrganiser(WindowRef window, WindowRef organiser) override
    {
        if (SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window))
            for (SInt32 row : sheet->Get_Selected_Rows())
                sheet->Copy_row_to_movie_Organizer(row, organiser);
    }
};

class SearchWindowKind : public WindowKind {
public:
    INDEX_class* ribbonButtons(WindowRef window) override
    {
        auto* search = static_cast<SEARCH_Class__*>(Object_Ptr_BASE(window, SEARCH_WINDOW));
        return search ? &search->buttons : nullptr;
    }
};

}  // namespace

void registerAnalysisWindowKinds()
{
    WINDOW__Register_Kind(SPREAD_SHEET_WINDOW, std::make_unique<SpreadsheetWindowKind>());
    WINDOW__Register_Zoom(SPREAD_SHEET_WINDOW, [](WindowRef window) {
        if (SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window))
            sheet->Zoom_Window();
    });
    WINDOW__Register_Kind(SEARCH_WINDOW, std::make_unique<SearchWindowKind>());
}
