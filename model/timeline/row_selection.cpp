// Selecting rows by a click on their names, as the modifier keys of the click ask.
#include "core/input_state.h"
#include "platform/toolbox/events.h"
#include "time_line.h"

#include <algorithm>

SInt32 Time_Line__::Select_ROWS_given_Modifiers(SInt32 row)
{
    if (row < 1 || row > Number_Code_Rows())
        return 0;
    const UInt32 modifiers = GetCurrentKeyModifiers();
    if (Right_click_or_Control_click()) {
        Set_Selection_State_for_Row_and_All_instances_in_Row(row, 1);
        return 0;
    }
    if (modifiers & cmdKey) {
        Set_Selection_State_for_Row_and_All_instances_in_Row(row, Get_Row_Selection_Status(row) ? 0 : 1);
        return 0;
    }
    SInt32 top = 0;
    SInt32 bottom = 0;
    Get_top_and_bottom_SELECTED_ROWS(top, bottom);
    if ((modifiers & shiftKey) && top)
        Select_all_rows_and_instances_bewtween_rows_deselect_others(std::min(top, row), std::max(bottom, row));
    else
        Select_all_rows_and_instances_bewtween_rows_deselect_others(row, row);
    return 0;
}

void Time_Line__::Select_all_rows_and_instances(SInt32 redraw)
{
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row) {
        Get_Handle_to_row_struct(row)->selected = 1;
        for (SInt32 slot = 1; slot <= Get_Number_Of_Instances_In_row_Abs(row); ++slot)
            Set_Instance_Selection(row, slot, 1);
    }
    Reset_selection_order_for_selected_instances();
    if (redraw)
        Note_Selection_Changed();
}
