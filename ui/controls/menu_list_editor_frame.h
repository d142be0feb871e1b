// What the labels master list editors of timelines and movie organisers share: their frame on the
// screen and the title of their ribbon. Main thread only.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/appkit/graphics.h"
#include "platform/cf/base.h"
#include "platform/toolbox/quickdraw.h"

// 300 pixels wide from 40 right of the usable area's left edge, 23 below the floating toolbar,
// down to 40 above the usable area's bottom (at least the ribbon and 60 more).
Rect Menu_List_Editor_Bounds(SInt32 ribbonHeight);

// Paints the ribbon: grey, "Labels master list for: " and the owner's title in bold blue centred in
// the width right of regionLeft but starting at minimumLeft at least, on the baseline given in
// context coordinates, and a black line along the bottom.
void Draw_Menu_List_Editor_Ribbon(CGContextRef context, NSRect bounds, CGFloat regionLeft, CGFloat minimumLeft,
                                  CGFloat baseline, CFStringRef ownerTitle);
