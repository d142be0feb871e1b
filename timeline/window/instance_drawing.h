// One instance of a timeline row drawn as a box: framed, filled with a shade of its row's colour,
// hatched when it has no movie to play, and labelled with its number, selection order, labels and
// free text.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/quickdraw.h"

class Time_Line__;
struct CGContext;
using CGContextRef = CGContext*;
struct instance_STRUCT;

// Instances that end before the view or start after it, by more than the margin that the
// play-head's width adds at each side, are not drawn.
double View_Culling_Margin(const Time_Line__& timeline);
bool Is_Instance_Outside_View(const Time_Line__& timeline, const instance_STRUCT& record, double margin);
void Draw_An_Instance(Time_Line__& timeline, SInt32 row, SInt32 instance, SInt32 force);
void Draw_An_Instance_NS(Time_Line__& timeline, SInt32 row, SInt32 instance, SInt32 force);
void Draw_An_Instance_NS___Level_2(Time_Line__& timeline, SInt32 row, SInt32 instance, SInt32 force,
                                   CGContextRef context);
