#include "ui/controls/floating_toolbar.h"

#include "core/window_calls.h"
#include "core/window_types.h"
#include "platform/appkit/views/window.h"
#include "ui/windows/best_screen.h"
#include "ui/windows/window_registry.h"

#include <algorithm>

WindowRef g_TOOLBAR_windPtr = nullptr;
SInt32 g_TOOLBAR_is_floating = 0;

double TOOLBAR__Get_Exponent_Speed_control_value()
{
    return 1.0;
}

SInt32 Reset_Speed_Control_to_remembered_value_for_FRONT_TIMELINE()
{
    return 0;
}

SInt32 Get_ToolBar_bottom_Global()
{
    return 0;
}

SInt32 TOOLBAR__Get_Height()
{
    return 0;
}

SInt32 KQGetScreenIndexForFullScreenMovie()
{
    return std::max<SInt32>(q_full_screen(), 0);
}

SInt32 Create_new_TOOLBAR_DClass_Window()
{
    return 0;
}

SInt32 TOOLBAR__Is_Looping_Button_ON()
{
    return 0;
}

NSRect TOOLBAR_MAIN__Get_toolbar_NSrect__1105()
{
    return NSRect{};
}

void Set_speed_control_value(double) {}
void Draw_Speed_Control_TOOLBAR() {}

SInt32 TOOLBAR__Hide()
{
    return 0;
}

void TOOLBAR__Show() {}
void KQToolbarShow(bool) {}

SInt32 Move_Toolbar_out_of_view()
{
    return 0;
}

SInt32 Move_Toolbar_to_correct_position_if_necessary()
{
    return 0;
}

SInt32 Reposition_Toolbar_if_Moved()
{
    return 0;
}

SInt32 Draw_Toolbar()
{
    return 0;
}

void Draw_StopWatch_In_Toolbar(bool) {}
void Handle_Popup_FEEDBACK(UInt32) {}
void Dispose_FEEDBACK_window() {}

SInt32 Set_TOOLBAR_Pause_Play_Button_State(SInt32)
{
    return 0;
}

SInt32 Set_TOOLBAR_Pause_Play_Buttonv4_picState(SInt32)
{
    return -1;
}

void KQSetMovieLoopStateAccordingToToolbarButtonLoopState() {}
void Zero_ToolBar_Info_remembered_values() {}
void Stop_Movies_if_Button_down_in_stop_tool_bar_button() {}

void TOOLBAR__code_window_will_enter_full_screen() {}

void TOOLBAR__code_window_DID_enter_full_screen()
{
    TOOLBAR__Hide();
}

void TOOLBAR__code_window_did_exit_full_screen()
{
    if (WINDOW__Does_Full_Screen_Window_Exist())
        return;
    TOOLBAR__Show();
    WINDOW__set_all_movie_display_windows_to_window_level(NSNormalWindowLevel);
}

void WINDOW__set_all_movie_display_windows_to_window_level(NSInteger level)
{
    for (NSWindow* window : NSWindow::windows()) {
        if (windowType_F(window) == MOVIE_DISPLAY_WINDOW)
            window->setLevel(level);
    }
}
