// Deleting the selected rows of a timeline into its undo area.
#include "time_line.h"

SInt32 Time_Line__::Delete_Selected_Rows()
{
    Dispose_UNDO_Rows();
    SInt32 removed = 0;
    for (SInt32 row = First_Selected_Row(); row; row = First_Selected_Row()) {
        changed_since_save_ = 1;
        Move_Row_To_Undo_Area(row);
        ++removed;
    }
    Note_Change(kTimelineChangeRows);
    return removed;
}
