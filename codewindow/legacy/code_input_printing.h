// A legacy code window as one picture: its buttons and link lines at their content places, without
// ribbon or scrolling, which is what printing the window puts on its page. Main thread only.
#pragma once

#include "codewindow/legacy/code_input.h"
#include "platform/appkit/graphics.h"

struct PMRect;

// A new picture of the whole content, 5 points beyond the visible buttons (the caller releases it);
// null without visible buttons.
CGImageRef Get_Picture_of_Content(Code_Input_class__& window);
// The picture of a page: every button deselected first, and the window redrawn. The caller
// releases it.
CGImageRef Get_Picture_for_PRINTER_Page(Code_Input_class__& window);
// The print command's page of a legacy code window (WindowKind::printPage): its picture at the top
// left of the print rectangle of the paper, shrunk to fit.
void CODE_INPUT__Print_Page(WindowRef window, CGContext* context, const PMRect& printRect, const PMRect& paper);
