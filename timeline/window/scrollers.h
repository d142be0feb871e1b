// The zoom slider and the two scroll bars of a timeline window: where they lie, what they show for
// the view, how presses and the wheel on them change the view or the rows' offset.
//
// A timeline whose host window has its two scrollers (NSScroller_timeline, made by
// set_up_scrolling_controls) scrolls through them: their presses, drags and wheel send their action
// to the host, which hands it to NSScroller__Respond_timeline, and every drawing of the bars sets
// their frames, knobs and values. A host without scrollers gets the bars drawn into its port, with
// the presses on them handled here.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/cf/types.h"
#include "platform/toolbox/quickdraw.h"

class Time_Line__;

class NSScroller_timeline : public NSScroller {
public:
    using NSScroller::NSScroller;

    SInt64 c_dont_recurse_this_scroller = 0;         // non-zero while its view update runs
    double c_scroller_accumulate_scroll_offsets = 0;
};

// The host's two scrollers, in its content view in front of the content, with the action
// SCROLL_BAR__respond: (their frames follow the window's layout); nothing without a host. 0.
SInt32 set_up_scrolling_controls(Time_Line__& timeline);
// A scroller's action: a page or line of the horizontal one moves the view by a view's width or by
// 1 %, its knob moves the view with it; the vertical one scrolls the rows by a page or a row, its
// knob moves them with it. Nothing for another scroller or outside a press (no part hit).
void NSScroller__Respond_timeline(Time_Line__& timeline, NSScroller* scroller);
// The horizontal scroller's knob, value and enabled state from the view (the host's drawing waits
// meanwhile); nothing without a movie or a fake duration, or without the scroller.
void NSScroller__Set_Horizontal_Scroll_Bar_Values(Time_Line__& timeline);
// The vertical scroller's knob and value from the rows' offset; nothing without the scroller.
void Update_Vertical_ScrollBar(Time_Line__& timeline);

// Zoom control: its width (fixed once), its rectangles, the slider's 0..1 value for the view
// (0 the shortest view, 1 the whole timeline, even on a log scale of the view's width between them)
// and the thumb's left edge. Dragging the thumb sets the width that its place stands for.
SInt32 Set_Zoom_Control_and_buttons_width(Time_Line__& timeline);
SInt32 Set_Zoom_Control_Rect(Time_Line__& timeline);
double Get_0_1_ZOOM_control_value_bottom(Time_Line__& timeline);
SInt32 Zoom_Slider_Thumb_Left(Time_Line__& timeline);
void Draw_Sliding_Part_Zoom_Control(Time_Line__& timeline);
void Track_Zoom_Control_from_click(Time_Line__& timeline, Point where);
void Handle_Click_In_Bottom_Zoom_Control_Area(Time_Line__& timeline, Point where);
SInt32 ZOOM_VIEW__Zoom_out_fully(Time_Line__& timeline);
// Scroll bars: knob proportion and value 0..1 for the view and for the rows' offset.
void Horizontal_Scroller_Knob(Time_Line__& timeline, double& proportion, double& value);
void Vertical_Scroller_Knob(Time_Line__& timeline, double& proportion, double& value);
void NSScroller__update_TIMELINE_VIEW_after_HORIZONTAL_scrollbar_adjustment(Time_Line__& timeline, double value);
void NSScroller__update_TIMELINE_VIEW_after_VERTICAL_scrollbar_adjustment(Time_Line__& timeline, double value);
// Whether the press was on a scroll bar (and was handled there).
bool Handle_Click_In_Scroll_Bars(Time_Line__& timeline, Point where);
// Holds the rows' offset within the rows and closes any gap below the last row.
void Limit_Vertical_Scroll_Offset_to_Rows(Time_Line__& timeline);
// Moves the rows by amount rows, or pages; answers the change of the offset.
SInt32 Scroll_Code_Section_UP_DOWN_of_Time_Line_Window(Time_Line__& timeline, double amount, long page);
// Scrolls the row into view and moves the play-head to the instance's start, moving the view
// (same width) when the instance does not lie inside it. A deleted instance is refused: -1.
SInt32 Scroll_Instance_Into_View_if_Necessary(Time_Line__& timeline, SInt32 row, SInt32 instance);
// A drag past either end of the time bar moves the view that way; 1 when it moved.
SInt32 Scroll_TimeBar_if_mouse_is_outside_TimeBar_Limits(Time_Line__& timeline, Point where);
// Wheel deltas in lines, positive up and left.
void NSEVENT__Scroll_Wheel__LEFT_RIGHT_UP_DOWN(Time_Line__& timeline, double horizontal, double vertical);

// The window's side of the Time_Line__ members of the same names (time_line.h), which reach it
// through the timeline window calls.
void Draw_Scroll_Bars(Time_Line__& timeline);
SInt32 Scroll_Code_Section_LEFT_RIGHT_of_Time_Line_Window(Time_Line__& timeline, SInt32 right, double amount,
                                                          SInt32 whole_page, long no_movie_update);
