// The work of the program switching in and out. The desktop's activation does not run it (the
// application's own activation handling is the platform's); printing runs the switch-in and the
// common work after its dialog, when the program comes back to the front. Switching in resets the
// cursor, draws the floating measurement objects and, with the Windows preference to bring every
// window forward, brings the program to the front; switching out deletes the hidden instance edit
// movies and shows the timelines' information strips in their switched-out state. The common work
// reads the processor speed again and redraws the label windows. Main thread only.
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

