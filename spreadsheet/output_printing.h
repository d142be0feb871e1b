// Printing the output window: its sections cut into pages of the print rectangle's size.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

struct CGContext;
struct PMRect;

// The number of pages of the window's output for the print rectangle; 0 without an output.
SInt32 OUTPUT__Count_Pages(WindowRef window, const PMRect& printRect);
// Page n (from 1): the page's sections, its area placed at the print rectangle's top-left corner of
// the paper and clipped to it.
void OUTPUT__Print_Page(WindowRef window, UInt32 n, CGContext* context, const PMRect& printRect, const PMRect& paper);
