// This application among the running processes: whether it is the one the user works in, bringing
// it to the front (unless g_FRONT_PROCESS_set_to_front_block is set), its name and memory; beeps;
// the system commands kept from the user during a presentation (this desktop has no way to keep
// them, so the switches change nothing); and the theme colour of the older windows. Main thread.
#pragma once

#include "platform/appkit/text/styled_text.h"
#include "platform/cf/types.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"

// While non-zero, no function here brings the application to the front.
extern SInt32 g_FRONT_PROCESS_set_to_front_block;
// The theme colour set by Get_Theme_Colours.
extern RGBColor g_Theme_Color_Normal;

// 1 while this application is the active one, else 0; Not_ is the opposite.
SInt32 Is_Current_Process_Front_Process();
SInt32 Not_Front_Process();
// Activates the application, ignoring the others, and shows its hidden windows. 0.
SInt32 Set_CURRENT_process_to_FRONT_process();
// The same n + 1 times (once for n ≤ 0), a tick apart, until the block is set meanwhile. 0.
SInt32 Set_CURRENT_process_to_FRONT_process(SInt32 n);
// With a non-zero flag the same; with 0 only while the "Windows" preference
// "Bring_all_windows_forward_when_a_single_window_is_clicked" is on.
void Force_PROCESS_to_FRONT(SInt32 flag);
// name = this process's name: 0; -1 (logged) when it cannot be read.
SInt32 Get_Name_Current_Process(Str255 name);
// The memory this process holds, in kilobytes (truncated); 0 when it cannot be read.
SInt32 Get_Memory_Patition_for_current_Process();
// Appends a line for every running process of this user to the styled text object: a carriage
// return, a tab, two spaces, its number from 1, ".  ", its name, its file type and creator in
// quotes ('????': processes here have none) and " invisible" when it does not show on the desktop. 0.
SInt32 TXN_List_all_Processes(TXNObject object);
// *bytes = 0. 0.
SInt32 Get_Max_Bytes_by_Pointer_allocation(long* bytes);
// Makes the window's port current; nothing for null. 0.
SInt32 SetPortWindowPort_(WindowRef window);

// The system beep (the argument is ignored); Beep and Play_Snd do nothing.
void SysBeep_(SInt16 duration);
void Beep();
void Beep(SInt16 duration);
SInt32 Play_Snd();

// No facility here keeps the force-quit and user-switching commands from the user. 0.
SInt32 Turn_OFF_Force_Quit_and_User_switching();
SInt32 Turn_ON_Force_Quit_and_User_switching();

// Sets g_Theme_Color_Normal (red 60,000, green 10,000, blue 10,000) unless ticks is non-zero and
// fewer than 60 ticks passed since the last time it did. 0.
SInt32 Get_Theme_Colours(UInt32 ticks);
