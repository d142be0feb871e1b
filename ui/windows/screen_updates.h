// Counted screen-update nesting. Long changes of several windows disable screen updates before and
// enable them after; the program counts the disables it has made, makes at most 500 levels per
// call, undoes at most 1000 (or all) per call and never more than it made, lets other code swallow
// a number of coming enables, and never keeps the screen frozen for long: a disable that comes
// more than 0.5 s (clock service) after the nesting began releases every level instead. While
// timelines are being combined both do nothing. Main thread only.
#pragma once

#include "platform/cf/types.h"

// Levels of disabling made by the program and not yet undone.
extern SInt32 g_remember_DisableScreenUpdates;
// Coming enables to swallow: counter 2 is served first, then counter 1.
extern SInt32 g_Disable_DisableScreenUpdates__2;
extern SInt32 g_Disable_DisableScreenUpdates;

void Disable_Screen_Updates(SInt32 n = 1);
// n below 0 undoes every level.
void Enable_Screen_Updates(SInt32 n = 1);
