// Drawing of a legacy code window's content beyond the buttons: the exclusive and activation link
// lines under the buttons, the rubber band over them, and the two panels at the foot of the
// ribbon (the press history and the information strip of the button under the mouse). Rectangles
// named "window" are window coordinates (y down); drawing converts them with the view's height.
// Nothing is drawn while the window closes. Main thread only.
#pragma once

#include "codewindow/legacy/code_input.h"
#include "platform/appkit/graphics.h"

#include <functional>
#include <vector>

// Names in history boxes are drawn white on colours whose components add up to less than
// g_MIN_TOTAL_COLOUR_FOR_BLACK_TEXT.
bool CODE_INPUT__Text_Is_White_On(RGBColor colour);

// The press history panel, right of the "Default lead" box, and the information strip along the
// ribbon's foot; window coordinates.
Rect Get_Button_History_Rect(const Code_Input_class__& window, SInt16 portWidth, SInt16 leadBoxRight);
Rect Get_Current_Button_Info_Rect(const Code_Input_class__& window, SInt16 portWidth);

// One box of the press history, newest at the right.
struct CodeInputHistoryBox {
    SInt32 button = 0;
    Rect box{};
    bool triangle = false;   // code buttons show whether the press put them down or released them
    bool up = false;         // the press released the button
};
// The boxes of the valid history entries that start inside the panel, given the width of a name.
std::vector<CodeInputHistoryBox> CODE_INPUT__History_Layout(const Code_Input_class__& window, const Rect& panel,
                                                             const std::function<SInt16(CFStringRef)>& nameWidth);

// A window point to view coordinates (y up) and a window rectangle to a view rectangle.
CGRect CODE_INPUT__View_Rect(const Rect& r, CGFloat viewHeight);

// Link lines under the buttons (none while c_hide_links is set): an exclusive link once, from the
// higher-numbered button; an activation link green towards its middle and red with an arrow head
// from there to the activated button.
void Draw_All_EXCLUSIVE_LINK_Lines(CGContextRef context, const Code_Input_class__& window, CGFloat viewHeight);
void Draw_All_ACTIVATE_LINK_Lines(CGContextRef context, const Code_Input_class__& window, CGFloat viewHeight);
// The exclusive (activation) links from and to one button, as the links ribbon button shows them.
void Draw_blue_LINK_Lines_for_single_Object(CGContextRef context, const Code_Input_class__& window, CGFloat viewHeight,
                                            SInt32 button);
void Draw_ACTIVATE_Lines_for_single_Object(CGContextRef context, const Code_Input_class__& window, CGFloat viewHeight,
                                           SInt32 button);
// While a link picture of the button editor is held (c_link_picture_button): the area faded and the
// held kind of links of that button over it.
void Draw_Link_Picture_Links(CGContextRef context, const Code_Input_class__& window, CGRect area, CGFloat viewHeight);
void Draw_Drag_Selection(CGContextRef context, const Code_Input_class__& window, CGFloat viewHeight);
void Draw_Button_History(CGContextRef context, const Code_Input_class__& window, const Rect& panel, CGFloat viewHeight);
// The name and type mark of c_info_button; -1 when there is none (the strip stays empty).
SInt32 Draw_Current_Button_Info_Rect(CGContextRef context, const Code_Input_class__& window, const Rect& strip,
                                     CGFloat viewHeight);
