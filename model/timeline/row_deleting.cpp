// Deleting the selected rows of a timeline into its undo area.
#include "time_line.h"

SInt32 Time_Line__::Delete_Selected_Rows()
{
    Dispose_UNDO_Rows();
    SInt32 removed = 0;
    for (SInt32 row = First_Selected_Row(); row; row = First_Selected_Row()) {
        changed_since_save = 1;
        Move_Row_To_Undo_Area(row);
        ++removed;
    }
    UpdateOffsetContentOfCodeArea();
    Limit_Minimum_Vertical_Scroll_Offset();
    Reposition_Scroll_Bars();
    Draw_TimeLine_CodeWindow_Area(0);
    PLAY_HEAD__Resize_Timeline_CURSOR_Window();
    Note_Change(kTimelineChangeRows);
    return removed;
}
