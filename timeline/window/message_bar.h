// The message bar of a timeline window: the one-line bar above the time bar tells what lies under
// the mouse (over an instance its row name, number, labels and free text; over the time bar the
// time under the pointer); the cursor over the divider and the rows; and the tool tips that say the
// mouse gestures of each area. The bar's state is the
// window's (timeline_window_state.h). Main thread.
#pragma once

#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"

#include <string>

class Time_Line__;
struct CGContext;
using CGContextRef = CGContext*;

// For the mouse now: 1 when the bar was recomputed and drawn (clear: the text is dropped at once).
SInt32 Handle_Cursor_Over_timeline__Window_Feedback___(Time_Line__& timeline, long clear);
// 1 new text, 2 nothing to show, 3 unchanged since the last call.
SInt32 Handle_Cursor_Over_Row_Codes_Feedback(Time_Line__& timeline, Point where, std::string& text, SInt32& x);
SInt32 Handle_Cursor_Over_Ribbon_Feedback(Time_Line__& timeline, Point where, std::string& text, SInt32& x);
SInt32 Handle_Cursor_Over_Time_Bar_Feedback(Time_Line__& timeline, Point where, std::string& text, SInt32& x);
void Force_Message_Bar_To_Recalculate(Time_Line__& timeline);
void UpdateTheMessageStripToShowTheTimePointedToByTheCursor(Time_Line__& timeline);
// Draws the stored text unless it is the one drawn last (force: always).
void Draw_Message_v2(Time_Line__& timeline, SInt32 force);
void Draw_Message_Erase_background(Time_Line__& timeline, CGContextRef context);
void Break_up_message_String_and_draw_instance_labels_for_message_bar(Time_Line__& timeline, CGContextRef context,
                                                                      const std::string& text);
// Sets the cursor for the point over the divider and the rows: 1, or 0 to leave it to the caller.
SInt32 Handle_over_Time_Line_Window_Cursor_Shape(Time_Line__& timeline, Point where);
// The tool tips of the content's areas (divider, time bar, row names, rows, row-name header, zoom
// control, tab strip), each the mouse gestures of its area, placed on the window's content view
// where the areas lie now. Every full redraw places them again.
void Place_Timeline_Gesture_Tips(Time_Line__& timeline);
