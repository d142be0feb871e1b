// The screens as the movie presentations see them. Screens come from the screen service
// (platform/appkit/services/screen_service.h); this layer has no mirrored screens, so every screen counts.
// Rectangles are global QuickDraw rectangles (top-left of screen 0, y downwards).
#pragma once

#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"

SInt32 Get_Number_of_Non_Mirrored_Screens();
// The whole rectangle of the first screen that is not the main one; empty when there is none. 0.
SInt32 Get_Rect_Of_Non_Main_Screen(Rect& r);
// The rectangle enclosing every screen and the point 0, 0.
Rect Get_Total_Rect_for_All_Screens();
// The pixel depths (bits per pixel) of all screens added up; 0 without screens.
SInt32 Get_SUM_of_Pixel_Depth_for_multiple_screens();
