#include "app/program_switch.h"

#include "app/preferences/preference_keys.h"
#include "core/machine_queries.h"
#include "moviewindow/instance_edit/instance_edit_movie.h"
#include "platform/appkit/application.h"
#include "timeline/window/all_timelines.h"
#include "timeline/window/label_edit_window.h"
#include "ui/cursors.h"
#include "ui/windows/floating_objects.h"
#include "ui/windows/window_drawing.h"

SInt32 g_application_switch_in = 0;
SInt32 g_just_switched_in = 0;

namespace {

bool sg_switching_in = false;

}  // namespace

void Do_program_switch_IN()
{
    if (sg_switching_in)
        return;
    sg_switching_in = true;
    g_current_cursor_shape = -1;
    InitCursor_();
    g_application_switch_in = 1;
    Dim_Hilite_scroll_bars_grow_icons_as_required(0);
    Invalidate_TiLi_All_Time_Bars();
    Dim_Hilite_ALL_Window_Buttons();
    Set_Arrow_Cursor(0);
    Draw_All_Floating_Objects();
    g_just_switched_in = 1;
    sg_switching_in = false;
    if (Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Windows"),
                                                     CFSTR("Bring_all_windows_forward_when_a_single_window_is_clicked")))
        NSApplication::sharedApplication()->activateIgnoringOtherApps(true);
}

void Do_program_switch_in_and_out_common()
{
    g_CurrentProcessorSpeed = 0;
    Inval_ALL_XLabels_Display_Rect_Content_and_info_Rect();
}

void Do_program_switch_out()
{
    KQEditInstanceMoviesDeleteAllExistingHiddenWindows312();
    g_application_switch_in = 0;
    Dim_Hilite_scroll_bars_grow_icons_as_required(1);
    FEEDBACK__do_Info_Strip_Feedback_for_All_Timelines(1, 0);
    g_current_cursor_shape = -1;
    Invalidate_TiLi_All_Time_Bars();
    Dim_Hilite_ALL_Window_Buttons();
    Set_Arrow_Cursor(0);
}
