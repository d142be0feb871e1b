// The labels and free text of an instance on one line, inside its box on the timeline: each
// visible label's path, then the note picture and the free text.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/quickdraw.h"

class Time_Line__;
struct CGContext;
using CGContextRef = CGContext*;

// Draws, from x on at baseline y (port coordinates, in the context of the drawing pass), the
// paths of the instance's visible labels while the width budget lasts (10,000 for the message
// bar), then the note picture and the free text (blue; light blue when dim), advancing x.
void Draw_Visible_labels_and_FREE_text_in_instance(Time_Line__& timeline, double& x, double y, SInt32 row,
                                                   SInt32 instance, double top, double bottom, double width_budget,
                                                   bool dim, bool message_bar, CGContextRef context);
// The note picture centred at x + size / 2 between top and bottom; x advances by size. Without
// a context it draws in a drawing pass of its own.
void Draw_Free_Text_Symbol__v2_1102(Time_Line__& timeline, double& x, double size, double top, double bottom,
                                    CGContextRef context);
