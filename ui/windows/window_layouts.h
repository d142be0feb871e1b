// Window layouts and staggering. A layout is a window's content rectangle in global coordinates,
// kept as a property of the window itself (creator 'YLID', tag 'R_R1': top, left, bottom, right
// as 16-bit integers) and lost when the window closes. Main thread only.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <vector>

// Remembers the window's content rectangle; nothing for two nulls or an unregistered window. 0.
SInt32 Memorize_window_layout(NSWindow* window, WindowRef windowRef);
// Memorize_window_layout for every window of the application. 0.
SInt32 Memorize_all_window_layouts();
// Every window with a remembered rectangle returns to it, moved onto the screens with a margin of
// 15 pixels first; windows without a type, the floating toolbar and the capture window stay. 0.
SInt32 Recall_window_layout();
// The remembered rectangle of the window; false when it has none.
bool Remembered_window_layout(WindowRef window, Rect& rect);

// The target tops of n windows staggered upwards from the front one's top by the step each.
std::vector<SInt16> Stagger_Targets(SInt16 frontTop, long count, long step);
// Fans out the windows of the type (front to back) upwards from the front one's top, step pixels
// apart, sliding them there one pixel at a time; left edges stay. 0.
SInt32 Stagger_Windows_of_Type(long type, long step);
