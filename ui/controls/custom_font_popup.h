// A platform pop-up control made for one choice at a point of a window: made hidden under menu ID
// 510 with font 3 at size 10, shown at the current choice, and disposed of once the user has chosen.
// Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/controls/menu.h"
#include "platform/toolbox/quickdraw.h"

#include <string>

inline constexpr SInt16 kCustomFontPopupMenuID = 510;

// A hidden pop-up control in the window's content with the bounds top v, left h - width, bottom v,
// right h + 30, and its menu, empty, for the caller to fill; the window holds the control. 1 (with
// "Popup error." and null results) when it cannot be made, else 0.
SInt32 Initialise_Custom_Font_PopUp_Menu(WindowRef window, Point point, NSPopUpButton*& control, NSMenu*& menu,
                                         SInt16 width);
// Shows the control's menu with the item of the choice's low 16 bits (from 1) under the pointer and
// lets the user choose; a choice becomes the menu ID in the high 16 bits and the item number in the
// low ones, with the item's text without carriage returns; no choice gives 0 and an empty text.
// Then hides the control and disposes of it.
void Handle_PopUp_Menu_Processing(WindowRef window, NSPopUpButton* control, SInt32& choice, std::string& text);
// Hides the control and disposes of it; nothing for null.
void FinishUp_Custom_PopUp_Menu(WindowRef window, NSPopUpButton* control);
