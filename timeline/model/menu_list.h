// The menu list text of a timeline, which its instance menus list: one label per line, each line
// ended by a carriage return (a vertical tab also ends a line). Byte texts in the interface
// encoding. Main thread.
#pragma once

#include "platform/toolbox/types.h"

#include <string>
#include <string_view>

class Time_Line__;

namespace timeline {

// Whether the label is one of the list's lines.
bool menuListHasLine(std::string_view list, std::string_view label);
// Appends the label, its carriage returns removed, as a line unless it is one already; a last line
// without its carriage return gets it first. -1 for a label that is then empty, else 0.
SInt32 addToMenuList(std::string& list, std::string_view label);

}  // namespace timeline

// Adds the text of every label of every instance of the timeline, deleted instances and hidden
// labels included, to its menu list text (each cut to 255 bytes). 0.
SInt32 Update_Menu_list_To_Include_All_XLabels(Time_Line__& timeline);
