// Making timeline windows (window type 6). Main thread only.
#pragma once

#include "core/flags.h"
#include "platform/toolbox/files.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

class Time_Line__;
struct TimelineWindowState;
struct CGContext;
using CGContextRef = CGContext*;
class NSWindow;

// A new hidden timeline window of the main screen's bottom strip (90 pixels high, its right edge at
// most 800) with a new empty timeline as its registered object; host is its Cocoa window. The
// flag keeps the play-head line hidden. Null (host null) when no window could be made. The
// timeline closes the window when it is deleted.
WindowRef Create_new_TIMELINE_Window(long playhead_hidden, NSWindow*& host);

// The timeline's movie window and toolbar state, as the timeline dictionary reads it
// (ModelServices::windowStateOf).
TimelineWindowState Timeline_Window_State_for_Dictionary(const Time_Line__& timeline);

// A drawing pass lends the host window's cached Core Graphics context (ui/windows/carbon_host_window.h;
// bottom-left system: drawing converts port coordinates with c_pass_flip_height); nested passes
// share the outer one, and what was drawn reaches the screen, as the rectangles it changed, when
// the outermost pass ends. The get answers null without a host window; every get that answers a
// context is matched by one unlock given back the flag the get set (whether that get made the
// context, so that its unlock ends it; a nested get never does).
CGContextRef NSWINDOW__get_set_and_Lock_nsCurrentContext(Time_Line__& timeline, bool& made_context);
void NSWINDOW__zero_and_unlock_nsCurrentContext(Time_Line__& timeline, bool made_context);
void Fast_Draw_Code_Instance_Window(Time_Line__& timeline, SInt32 playhead_mode);
void Draw_Category_Header(Time_Line__& timeline);
void Draw_category_list_dividor_Line(Time_Line__& timeline);
void Update_ScrollBars_etc_After_Zoom_or_Resize__NSWindow(Time_Line__& timeline);

// Redraws the whole timeline window of this timeline.
void Update_window(Time_Line__& timeline);
void Reposition_Scroll_Bars(Time_Line__& timeline);
