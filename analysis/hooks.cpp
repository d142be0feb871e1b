#include "analysis/hooks.h"

#include "analysis/matrix/matrix_updates.h"
#include "analysis/search_window.h"
#include "analysis/spreadsheet/spread_sheet.h"
#include "core/window_types.h"
#include "ui/hooks.h"
#include "ui/window_registry.h"

void registerAnalysisHooks()
{
    MATRIX__observe_timeline_changes();
    uiHooks().searchWindowButtons = [](WindowRef window) -> INDEX_class* {
        auto* search = static_cast<SEARCH_Class__*>(Object_Ptr_BASE(window, SEARCH_WINDOW));
        return search ? &search->buttons : nullptr;
    };
    // Sheets keep their ribbon buttons; other windows of the base type keep theirs as before.
    static INDEX_class* (*otherButtons)(WindowRef) = uiHooks().baseClassWindowButtons;
    static bool (*otherColour)(WindowRef, RGBColor&) = uiHooks().baseClassRibbonColour;
    uiHooks().baseClassWindowButtons = [](WindowRef window) -> INDEX_class* {
        if (windowType_F(window) != SPREAD_SHEET_WINDOW)
            return otherButtons(window);
        SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
        return sheet ? &sheet->c_Buttons : nullptr;
    };
    uiHooks().baseClassRibbonColour = [](WindowRef window, RGBColor& colour) {
        if (windowType_F(window) != SPREAD_SHEET_WINDOW)
            return otherColour(window, colour);
        SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
        if (sheet)
            colour = sheet->c_Ribbon_Colour;
        return sheet != nullptr;
    };
}
