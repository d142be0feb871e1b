// The display of a full-screen presentation at a lower resolution (the Movies preference
// "Adjust_display_resolution_for_full_screen_movies"): the displays fade to black, the chosen
// display switches to its best mode for 800 x 600 and the displays fade back; when the
// presentation ends they fade to black again, the display gets its own mode back and they fade
// back. A failure (no RandR, Wayland, no such mode, no gamma ramp) is written to the console and
// the presentation goes on at the resolution it has; a display faded to black always fades back.
// Main thread.
#pragma once

#include "platform/cf/types.h"

class NSWindow;

// Set-up, with the preference on: fades out in 0.1 s and switches display outputToScreen (1-based,
// in the active display list). True when the display was switched.
bool KQFullScreenDisplayWillPresent(SInt32 outputToScreen);
// Set-up done: fades back in 0.4 s when faded.
void KQFullScreenDisplayDidPresent();
// Finishing, first half: when the resolution was switched, fades out in 0.1 s (not for a
// presentation that another replaces), hides the window and switches the display back.
void KQFullScreenDisplayWillFinish(NSWindow* window, bool replaced);
// Finishing, second half: fades back in 0.1 s when faded.
void KQFullScreenDisplayDidFinish();

// The developer's switch of the preference: turned on only when the display of full-screen
// presentations can change its mode (else a message says why); a message tells the new state.
void DoMenu_Toggle_Full_Screen_Resolution();
