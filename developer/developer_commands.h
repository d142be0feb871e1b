// The small actions of the developer commands: empty test entry points, memory growth to be watched
// with outside tools, a front timeline redrawn until Escape, a window's image drawn back into it,
// and a few console lines. Each takes no argument; the looping ones keep control until their key
// ends them. Main thread only.
#pragma once

#include "platform/cf/types.h"

// Nothing.
void Cos_Sine();
void Cos_Sine_2();
void Test_Draw_Time_Bar();
void Test_wormees();
void DEBUG__Flash_Crash_Test__Process_to_front_and_Back();
// Nothing; 0.
SInt32 Test_Fade();
SInt32 Developer_Menu_1();
SInt32 Developer_Menu_6();

// While Control is held: 100 KB blocks allocated and never freed, one per tick, events handled.
void Leak_memory();
// Until Option is held: a hidden window with a popup control made and disposed of again.
void Cycle_potential_memory_leak();
// One string leaked between two memory readings.
void DEBUG__Small_Leak();
// The front timeline's ribbon redrawn until Escape ("no timeline" without one).
void DEBUG__Redraw_front_Timeline();
// The front timeline window marked red, its image taken and drawn back into it at 90% opacity.
void KQTestCreatingAnNSImageFromAnNSWindow();
// A console line.
void Test_Get_values_from_colour_box();
// The combine-timelines panel, its result on the system log.
SInt32 Developer_Menu_3();
// An error-log line.
SInt32 Developer_Menu_5();
