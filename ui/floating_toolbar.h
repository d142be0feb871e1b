// The floating toolbar. The program creates no toolbar window: the queries that placement and
// playback make of it answer as for a toolbar that is absent (no height, speed factor 1). Its
// window and floating state are kept for the rule that keeps windows below it
// (ui/window_below_toolbar.h). Main thread only.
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
// The toolbar window's frame (Cocoa coordinates); all zero when there is no toolbar window.
NSRect TOOLBAR_MAIN__Get_toolbar_NSrect__1105();
