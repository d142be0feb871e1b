#include "app/edit_commands.h"

#include "analysis/spreadsheet/spread_sheet.h"
#include "app/menu_titles.h"
#include "core/window_calls.h"
#include "core/window_types.h"
#include "platform/appkit/window.h"
#include "ui/command_not_available.h"
#include "ui/window_existence.h"
#include "ui/window_registry.h"

namespace {

WindowRef targetWindow()
{
    NSWindow* key = NSWindow::keyWindow();
    WindowRef window = key ? key->windowRef_() : FrontWindow_64_32();
    return Exists(window) ? window : nullptr;
}

SInt32 perform(void (SPREAD_SHEET_class__::*sheetCommand)())
{
    WindowRef window = targetWindow();
    if (!window)
        return 0;
    if (windowType_F(window) == SPREAD_SHEET_WINDOW) {
        if (SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window))
            (sheet->*sheetCommand)();
        return 0;
    }
    Command_Not_Available_Yet(MENU__g_last_menu_title_chosen, MENU__g_last_menu_item_chosen);
    return 0;
}

}  // namespace

SInt32 DoMenu_Copy()
{
    return perform(&SPREAD_SHEET_class__::Do_Copy);
}

SInt32 DoMenu_Cut()
{
    return perform(&SPREAD_SHEET_class__::Do_Cut);
}

SInt32 DoMenu_Paste()
{
    return perform(&SPREAD_SHEET_class__::Do_Paste);
}
