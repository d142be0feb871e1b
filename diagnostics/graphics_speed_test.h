// The graphics speed dialog (D > "Test graphics speed..."): Start fills the drawing area with
// random rectangles for 3 seconds while a red line moves along the result bar, one full bar being
// 250,000 rectangles; grey ticks mark the counts of reference machines. Done closes it. Holding
// Option at Start draws through the port's own painting instead of a graphics context. Main
// thread only.
#pragma once

#include "platform/cf/types.h"
#include "ui/dialogs/dialog_items.h"

// Runs the dialog until Done; with a movie window open it only asks to close the movies.
void Do_Graphics_Speed_Test();
// One run over the dialog's items for that long: the count of rectangles drawn.
SInt32 GRAPHICS_SPEED__Run(DialogRef dialog, double seconds, bool portPainting);
// A random colour.
RGBColor GRAPHICS_SPEED__Random_Colour();
// A rectangle with random corners inside the area, each pair of edges ordered.
Rect GRAPHICS_SPEED__Random_Rect_In(const Rect& area);
