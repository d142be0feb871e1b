// Menus listing the rows of the front timeline window. Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"

// Appends one item per row of the front timeline window, in row order: the prefix (none when null)
// followed by the row's name, cut to 255 characters. 1; 0 and nothing appended without a timeline
// window or a menu.
SInt32 Append_All_row_names_To_Menu(NSPopUpButton* menu, CFStringRef prefix);
