// A platform popup menu (Popup_Menu_YL) under the pointer that answers the item chosen: items in
// order, "--" a separator, each possibly disabled or ticked. Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"

#include <vector>

struct Organiser_Popup_Item {
    CFStringRef title = nullptr;   // shown as given
    bool enabled = true;
    bool ticked = false;
};

// The number (from 1, separators counted) of the chosen item; 0 when the menu was dismissed.
SInt32 Organiser_Popup_Choice(const std::vector<Organiser_Popup_Item>& items);
