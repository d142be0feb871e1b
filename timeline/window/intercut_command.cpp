#include "timeline/window/intercut_command.h"

#include "core/window_types.h"
#include "model/timeline/intercut_scores.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "moviewindow/intercut_movie.h"
#include "timeline/window/rows_on_screen.h"
#include "ui/cursors.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"
#include "ui/translation.h"

#include <string>

namespace {

constexpr SInt32 kScoreRow = 1;

bool anyEventRowSelected(const Time_Line__& timeline)
{
    for (SInt32 row = kScoreRow + 1; row <= timeline.Number_Code_Rows(); ++row)
        if (timeline.Get_Handle_to_row_struct(row)->selected)
            return true;
    return false;
}

// The first selected event row without a visible instance; 0 when none.
SInt32 emptySelectedEventRow(const Time_Line__& timeline)
{
    for (SInt32 row = kScoreRow + 1; row <= timeline.Number_Code_Rows(); ++row)
        if (timeline.Get_Handle_to_row_struct(row)->selected && timeline.Get_Number_of_VISIBLE_Instances_In_row(row) == 0)
            return row;
    return 0;
}

bool refused(const Time_Line__* timeline)
{
    if (!timeline) {
        MSG_trans(PSTR("Could not find a Timeline window."));
        return true;
    }
    if (timeline->Number_Code_Rows() == 0)
        return true;
    if (timeline->Number_Code_Rows() == 1) {
        MSG_trans(PSTR("This procedure needs at least two rows."));
        return true;
    }
    if (!anyEventRowSelected(*timeline)) {
        MSG_trans(PSTR("Please select a row (other than the first row) by clicking in the row name."));
        return true;
    }
    if (const SInt32 row = emptySelectedEventRow(*timeline)) {
        const auto number = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::to_string(row)));
        Set_Message_Insert(g_Msg_REPLACE_1_cfMut, number.get());
        MSG_trans(PSTR("Please deselect row **1** because it does not contain any instances."));
        return true;
    }
    return false;
}

}  // namespace

SInt32 Do_Intercut()
{
    return Do_Intercut(timelineOfWindow(Front_Window_Of_Type(TIMELINE_WINDOW)));
}

SInt32 Do_Intercut(Time_Line__* timeline)
{
    Set_Watch_Cursor();
    if (refused(timeline))
        return -1;
    const SInt32 modified = timeline->changed_since_save();
    if (Make_sure_no_instances_have_the_same_start_time(*timeline) != 0) {
        MSG_trans(PSTR("Procedure failed."));
    } else {
        Insert_FAKE_Instances_for_missing_Scores_Into_Timeline(*timeline);
        Make_Intercut_Movie_from_Instances(*timeline);
    }
    Remove_FAKE_Instances(*timeline);
    timeline->set_changed_since_save(modified);
    Draw_Visible_Code_Rows_and_Categories(*timeline);
    return 0;
}
