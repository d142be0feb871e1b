// The fixed palette of colours shared by code buttons and timeline rows, numbered from 1 to 20.
// No state: any thread.
#pragma once

#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"

// colour = the palette's colour of that number; any other number gives grey 30000, 30000, 30000.
void Get_RTC_Button_or_TiLi_row_Color_by_Number(SInt32 number, RGBColor& colour);
