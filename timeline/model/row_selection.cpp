// Selecting rows by a click on their names, as the modifier keys of the click ask.
#include "core/input_state.h"
#include "platform/toolbox/events.h"
#include "timeline/model/time_line.h"

#include <algorithm>

namespace {

void setRowAndInstances(Time_Line__& timeline, SInt32 row, SInt32 state)
{
    timeline.Get_Handle_to_row_struct(row)->selected = static_cast<UInt8>(state);
    for (SInt32 slot = 1; slot <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++slot)
        timeline.Get_instance_struct_Handle(row, slot)->selected = state;
}

// Rows first to last with their instances selected, every other row and instance not.
void selectOnly(Time_Line__& timeline, SInt32 first, SInt32 last)
{
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row)
        setRowAndInstances(timeline, row, row >= first && row <= last ? 1 : 0);
}

}  // namespace

SInt32 Time_Line__::Select_ROWS_given_Modifiers(SInt32 row)
{
    if (row < 1 || row > Number_Code_Rows())
        return 0;
    const UInt32 modifiers = GetCurrentKeyModifiers();
    if (Right_click_or_Control_click()) {
        setRowAndInstances(*this, row, 1);
        return 0;
    }
    if (modifiers & cmdKey) {
        setRowAndInstances(*this, row, Get_Handle_to_row_struct(row)->selected ? 0 : 1);
        return 0;
    }
    SInt32 top = 0;
    SInt32 bottom = 0;
    for (SInt32 r = 1; r <= Number_Code_Rows(); ++r) {
        if (Get_Handle_to_row_struct(r)->selected) {
            top = top ? top : r;
            bottom = r;
        }
    }
    if ((modifiers & shiftKey) && top)
        selectOnly(*this, std::min(top, row), std::max(bottom, row));
    else
        selectOnly(*this, row, row);
    return 0;
}

void Time_Line__::Select_all_rows_and_instances(SInt32 redraw)
{
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row) {
        Get_Handle_to_row_struct(row)->selected = 1;
        for (SInt32 slot = 1; slot <= Get_Number_Of_Instances_In_row_Abs(row); ++slot)
            Set_Instance_Selection(row, slot, 1);
    }
    if (redraw)
        Draw_Visible_Code_Rows_and_Categories();
}
