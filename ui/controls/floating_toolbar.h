// The floating toolbar. The program creates no toolbar window: the queries that placement and
// playback make of it answer as for a toolbar that is absent (no height, speed factor 1). Its
// window and floating state are kept for the rule that keeps windows below it
// (ui/windows/window_below_toolbar.h). Main thread only.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// The toolbar's window (null: there is none) and whether it floats above the document windows.
extern WindowRef g_TOOLBAR_windPtr;
extern SInt32 g_TOOLBAR_is_floating;

// The factor by which playback rates are multiplied: 1.0.
double TOOLBAR__Get_Exponent_Speed_control_value();
// Asked when the front window changed: the speed control keeps its value. 0.
SInt32 Reset_Speed_Control_to_remembered_value_for_FRONT_TIMELINE();
// The global bottom edge and the height of the toolbar: 0, so windows may start at the top of the
// usable screen.
SInt32 Get_ToolBar_bottom_Global();
SInt32 TOOLBAR__Get_Height();

// The position, from 0, of the screen for full-screen output (q_full_screen) in the screen list;
// 0 when there are no screens.
SInt32 KQGetScreenIndexForFullScreenMovie();

// Start-up's toolbar: none is made. 0.
SInt32 Create_new_TOOLBAR_DClass_Window();
// The toolbar's controls, as they answer with no toolbar: no looping asked for, an empty frame,
// and commands that change nothing (each returns 0, the picture state -1).
SInt32 TOOLBAR__Is_Looping_Button_ON();
NSRect TOOLBAR_MAIN__Get_toolbar_NSrect__1105();
void Set_speed_control_value(double value);
void Draw_Speed_Control_TOOLBAR();
SInt32 TOOLBAR__Hide();
void TOOLBAR__Show();
void KQToolbarShow(bool force);
SInt32 Move_Toolbar_out_of_view();
SInt32 Move_Toolbar_to_correct_position_if_necessary();
SInt32 Reposition_Toolbar_if_Moved();
SInt32 Draw_Toolbar();
void Draw_StopWatch_In_Toolbar(bool force);
void Handle_Popup_FEEDBACK(UInt32 tick);
void Dispose_FEEDBACK_window();
SInt32 Set_TOOLBAR_Pause_Play_Button_State(SInt32 state);
SInt32 Set_TOOLBAR_Pause_Play_Buttonv4_picState(SInt32 stage);
void KQSetMovieLoopStateAccordingToToolbarButtonLoopState();
void Zero_ToolBar_Info_remembered_values();
void Stop_Movies_if_Button_down_in_stop_tool_bar_button();

// A code window's full-screen mode: entering hides the toolbar (there is none); leaving, unless a
// full-screen window still exists or full-screen movies are on, shows it and puts every movie
// display window back at the normal window level.
void TOOLBAR__code_window_will_enter_full_screen();
void TOOLBAR__code_window_DID_enter_full_screen();
void TOOLBAR__code_window_did_exit_full_screen();
// Gives every movie display window (type 5) the level; other windows keep theirs.
void WINDOW__set_all_movie_display_windows_to_window_level(NSInteger level);
