// The instance pop-up menu list of a timeline or movie organiser window: the label words its
// instance menu offers, one a line.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <string>

// Adds the label (carriage returns removed) as a line of the list of the timeline or movie
// organiser window unless a line equals it; another kind of window is logged and keeps its list.
// -1 for a label that is empty once stripped, else 0.
SInt32 Add_string_To_Instance_Popup_Menu_list_if_unique(WindowRef window, std::string label);
