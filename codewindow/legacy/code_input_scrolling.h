// Geometry and scrolling of a legacy code window: the ribbon, the content area and the two
// scroll bars of a window of the given size, the extent of the buttons, the bars' values, and
// the arrow, page, wheel and thumb scrolling that moves the offsets (0 or negative; the content
// never scrolls past its origin). Window coordinates, y down. Main thread only.
#pragma once

#include "codewindow/legacy/code_input.h"

inline constexpr SInt16 kCodeInputScrollBarWidth = 15;

// The areas of a window of that port size.
Rect Get_Content_Display_Rect(const Code_Input_class__& window, SInt16 width, SInt16 height);
Rect Get_Rect_Vertical_scroll_bar(const Code_Input_class__& window, SInt16 width, SInt16 height);
Rect Get_Rect_Horizontal_scroll_bar(SInt16 width, SInt16 height);
// 1 in the ribbon, 2 in the content area, 0 elsewhere (the bars and their corner).
SInt32 Get_the_Content_Area_Point_Is_In(const Code_Input_class__& window, Point point, SInt16 width, SInt16 height);

// The largest bottom (right) of the visible buttons plus 10; 0 without visible buttons.
SInt32 Get_Overall_Height_of_Output_Display(const Code_Input_class__& window);
SInt32 Get_Overall_Width_of_Output_Display(const Code_Input_class__& window);

struct CodeInputScrollBar {
    SInt32 minimum = 1, maximum = 1, value = 1;
};
// A bar's range and value from the offsets: 1, 1, 1 when nothing is hidden.
CodeInputScrollBar Update_Vertical_ScrollBar(const Code_Input_class__& window, SInt16 width, SInt16 height);
CodeInputScrollBar Update_Horizontal_ScrollBar(const Code_Input_class__& window, SInt16 width, SInt16 height);

// One arrow step or one page; the wheel passes its step factor. Scrolling down or right stops at
// the last content. The text caches of the buttons are emptied and the change announced.
void Scroll_UP_DOWN(Code_Input_class__& window, SInt16 width, SInt16 height, bool down, bool page, double factor = 1.0);
void Scroll_LEFT_RIGHT(Code_Input_class__& window, SInt16 width, SInt16 height, bool left, bool page,
                       double factor = 1.0);
// The window's ribbon toggle: a ribbon below its full height comes back at full height, a full one
// is hidden (height 0; the "Default lead" box loses the keyboard focus); the change is announced.
void Handle_Click_in_Apple_TOOLBAR_BUTTON(Code_Input_class__& window);
// The user resized the window (its live resize ended): the frame, which the file keeps, changed,
// and the next zoom fits the buttons again. The bars follow the new size when drawn.
void Resize_Window_Dynamically(Code_Input_class__& window);
// A bar moved to the value: the offset it stands for.
void CODE_INPUT__Set_Vertical_Bar_Value(Code_Input_class__& window, SInt16 width, SInt16 height, SInt32 value);
void CODE_INPUT__Set_Horizontal_Bar_Value(Code_Input_class__& window, SInt16 width, SInt16 height, SInt32 value);
