// Colour boxes of a sheet: the text colour of the ribbon's Color button, and
// the background colours of a cell or of rows chosen from the cell and
// row-number menus.
#include "spread_sheet.h"

#include "platform/toolbox/events.h"
#include "ui/controls/colour_box_chooser.h"
#include "ui/port_accessors.h"
#include "ui/controls/ribbon_buttons.h"

namespace {

constexpr SInt32 kColorButton = 9;
constexpr SInt32 kBoxSize = 10;
constexpr RGBColor kMissingCellColour{30000, 65000, 30000};

Point contentTopLeft(WindowRef window)
{
    Rect content{};
    std::ignore = GetWindowBounds(window, kWindowContentRgn, &content);
    return {content.top, content.left};
}

Point besideTheMouse()
{
    Point mouse{};
    GetGlobalMouse(&mouse);
    return {mouse.v, static_cast<SInt16>(mouse.h + 10)};
}

constexpr CGKeyCode kEscapeKey = 53;

// Calls apply with each newly chosen colour while the mouse is held, and once
// more after. Opened with the button up (from a menu), the boxes follow the
// mouse until it is pressed; Escape closes them at once.
template <typename Apply> void trackChooser(New_Drawing_Pen_class& chooser, Apply apply)
{
    const auto look = [&] {
        if (chooser.Handle_Mouse_Over_Choose_Color_Box() && chooser.c_Chosen_Column > 0)
            apply(chooser.c_Chosen_Colour);
    };
    look();
    while (!Button_OSX()) {
        if (CGEventSourceKeyState(kCGEventSourceStateCombinedSessionState, kEscapeKey))
            return;
        look();
    }
    while (Button_OSX())
        look();
    look();
}

}  // namespace

void SPREAD_SHEET_class__::Do_Text_Colour_Popup()
{
    g_last_X_Colour_Picker_box_used_previous_time = 0;
    g_last_Y_Colour_Picker_box_used_previous_time = 0;
    const Rect button = Get_BUTTONv4_Surrounding_Rect(window_ref, kColorButton);
    const Point origin = contentTopLeft(window_ref);
    New_Drawing_Pen_class chooser(
        20, 6, kBoxSize, RGBColor{},
        Point{static_cast<SInt16>(origin.v - 5), static_cast<SInt16>(origin.h + button.right + 2)});
    chooser.Clear_Preselection();
    trackChooser(chooser, [](const RGBColor&) {});
    if (chooser.c_Outside || chooser.c_Chosen_Column <= 0)
        return;
    Set_Text_Colour(chooser.c_Chosen_Colour);
    COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    c_Dirty = 1;
}

SInt32 SPREAD_SHEET_class__::Edit_Cell_Colour_POPup_box(SInt32 column, SInt32 row)
{
    if (column < 1 || column > c_nu_Columns || row < 1 || row > c_nu_Rows)
        return -1;
    const SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
    New_Drawing_Pen_class chooser(30, 20, kBoxSize, cell ? cell->c_Background_Colour : kMissingCellColour,
                                  besideTheMouse());
    trackChooser(chooser, [&](const RGBColor& colour) {
        if (SPREADSHEET_CELL_class__* target = Get_CELL_Ptr(column, row))
            target->c_Background_Colour = colour;
        SInt32 changed = 0;
        TXN_Set_Object_Background_Colour(column, row, -1, colour, 1, changed);
        c_Dirty = 1;
        Draw_Content_();
    });
    return 0;
}

SInt32 SPREAD_SHEET_class__::Edit_Row_Colour_POPup_Box(SInt32 row)
{
    if (row < 1 || row > c_nu_Rows)
        return -1;
    const SPREADSHEET_CELL_class__* first = Get_CELL_Ptr(1, row);
    New_Drawing_Pen_class chooser(30, 20, kBoxSize, first ? first->c_Background_Colour : kMissingCellColour,
                                  besideTheMouse());
    c_Row_Colour_Popup_Open = 1;
    trackChooser(chooser, [&](const RGBColor& colour) {
        Set_Background_Colour_for_all_CELLS_in_Row(row, colour);
        for (SInt32 other = 1; other <= c_nu_Rows; ++other)
            if (other != row && Is_Row_Selected(other))
                Set_Background_Colour_for_all_CELLS_in_Row(other, colour);
        c_Dirty = 1;
        Draw_Content_();
    });
    c_Row_Colour_Popup_Open = 0;
    Draw_Content_();
    return 0;
}
