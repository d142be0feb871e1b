// The program switched in and out: the desktop moving the focus into the program's windows from
// another program's, or out to another program's. Switching in lights the windows again, resets
// the cursor and draws the floating measurement objects; switching out deletes the hidden instance
// edit movies and shows the timelines' information strips in their switched-out state. Both read
// the processor speed again and redraw the label windows. Main thread only.
#pragma once

#include "platform/cf/types.h"

// 1 while the program is the active one after a switch-in.
extern SInt32 g_application_switch_in;
// Set by the switch-in; cleared by the next null-event work.
extern SInt32 g_just_switched_in;

// Ignored while a switch-in runs.
void Do_program_switch_IN();
void Do_program_switch_in_and_out_common();
void Do_program_switch_out();

// The switch work follows the platform's activation notices from now on; once.
void PROGRAM_SWITCH__Observe_Activation();
