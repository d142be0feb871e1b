// Deleting the selected rows of a timeline into its undo area.
#include "model/timeline/timeline_window_calls.h"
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
    TIMELINE__window_calls().update_content_offset(*this);
    TIMELINE__window_calls().limit_vertical_scroll(*this);
    TIMELINE__window_calls().reposition_scroll_bars(*this);
    TIMELINE__window_calls().draw_content(*this);
    TIMELINE__window_calls().resize_play_head_line(*this);
    Note_Change(kTimelineChangeRows);
    return removed;
}
