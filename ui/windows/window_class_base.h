// The window-class windows: a Carbon-style window (base type 102) owned by one object, with a
// ribbon of buttons along the top, a display area below it, a vertical scroll bar at the right, a
// horizontal one along the bottom and a grow box. BASE_Class_ computes the frame's rectangles from
// the port rectangle each time they are asked for, routes clicks to the bars, the ribbon or the
// display area, and scrolls the content in pixels: the two offsets are 0 or negative (content
// shifted up or left) and the bars only mirror them. What a window shows and does lives in its
// overridden hooks; a hook answering nonzero tells the base that the subclass handled the event.
//
// The scroll and frame arithmetic is also offered as free functions, for the windows that keep
// their frame in fields of their own. Main thread only.
#pragma once

#include "core/index_list.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/types.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"
#include "ui/controls/old_style_buttons.h"
#include "core/window_object_type.h"

class BUTTONv4_Class;
class PortDrawing;

// The ribbon colour of every window-class window at its creation: grey 59367.
extern RGBColor g_MASTER_colour__ribbon;

// What a scroll bar shows: its range and value (1, 1, 1 while the content fits) and the size of
// its thumb in the bar's units.
struct BASE_Scroll_Bar {
    SInt32 minimum = 1;
    SInt32 maximum = 1;
    SInt32 value = 1;
    SInt32 view_size = 0;
};

// ---- Frame and scroll arithmetic (window-local rectangles, y down) ----

Rect BASE_CLASS__Ribbon_Rect(const Rect& port, SInt32 ribbonHeight);
Rect BASE_CLASS__Vertical_Scroll_Bar_Rect(const Rect& port, SInt32 ribbonHeight);
Rect BASE_CLASS__Horizontal_Scroll_Bar_Rect(const Rect& port);
// The area between the ribbon and the two bars, whatever rectangles the bars have.
Rect BASE_CLASS__Display_Rect(const Rect& port, SInt32 ribbonHeight, const Rect& verticalBar, const Rect& horizontalBar);

// The bar of content `total` long seen through `extent` pixels at `offset`: 1, 1, 1 when nothing
// can scroll, else the range 1 to 10 × extent with the scrolled proportion as value.
BASE_Scroll_Bar BASE_CLASS__Scroll_Bar_Values(SInt32 total, SInt32 extent, SInt32 offset);
// The thumb size of a bar of that maximum showing extent of total.
SInt32 BASE_CLASS__Thumb_View_Size(SInt32 maximum, SInt32 extent, SInt32 total);
// The offset that a bar value stands for: 0 for a bar of maximum 1, never above 0.
SInt32 BASE_CLASS__Offset_from_Bar_Value(SInt32 total, SInt32 extent, SInt32 value, SInt32 maximum);
// The offset after one step (row height × factor, at least 1) or one page (extent − step, at least
// 2) down or up. gap: display bottom − total − display top − offset, negative while content is
// hidden below; a step down moves at most that far, a step up stops at 0.
SInt32 BASE_CLASS__Scrolled_Vertical_Offset(SInt32 offset, SInt32 gap, SInt32 extent, SInt32 rowHeight,
                                            double factor, bool down, bool page);
// The offset after 10 pixels or one page (extent × factor − 10, at least 2) left or right.
// rightGap: total + offset − extent, positive while content is hidden to the right.
SInt32 BASE_CLASS__Scrolled_Horizontal_Offset(SInt32 offset, SInt32 rightGap, SInt32 extent, double factor,
                                              bool left, bool page);

// The value of a bar `length` pixels long after its thumb was dragged `pixels` from where it was at
// `value`: trunc((maximum − minimum) ÷ length) units per pixel, kept within the bar's range.
SInt32 BASE_CLASS__Thumb_Dragged_Value(const BASE_Scroll_Bar& bar, SInt32 value, SInt32 length, SInt32 pixels);

// Draws a scroll bar of the older windows into the window's port: the grey track, and while the
// content (total pixels) is longer than the part shown, a darker knob in proportion to the shown
// part (at least 12 pixels) at the scrolled place (offset 0 or negative, in pixels). An inactive
// bar is a paler track without a knob.
void BASE_CLASS__Draw_Scroll_Bar(WindowRef window, const Rect& bar, bool vertical, SInt32 shown, SInt32 total,
                                 SInt32 offset, bool active = true);

// 1 when the mouse lies in the window's local rectangle, else 0 (also without a window).
SInt32 BASE_CLASS__Mouse_Is_In_Local_Rect(WindowRef window, const Rect& r);

// Part codes of a scroll bar.
enum : SInt16 {
    kBASE_Part_Up_Arrow = 20,
    kBASE_Part_Down_Arrow = 21,
    kBASE_Part_Page_Up = 22,
    kBASE_Part_Page_Down = 23,
    kBASE_Part_Thumb = 129,
};

// The object is the delegate of the window its creator made (ui/windows/window_class_windows.h): when the
// window closes, the object is deleted with it.
class BASE_Class_ : public Old_Style_Buttons, public NSWindowDelegate {
public:
    BASE_Class_();
    ~BASE_Class_() override;
    BASE_Class_(const BASE_Class_&) = delete;
    BASE_Class_& operator=(const BASE_Class_&) = delete;

    SInt32 c_destruction_flag = 0;
    WindowRef c_window = nullptr;
    Str255 c_window_unique_id{};
    bool c_has_vertical_bar = false;
    bool c_has_horizontal_bar = false;
    BASE_Scroll_Bar c_vertical_bar;
    BASE_Scroll_Bar c_horizontal_bar;
    // The bars are drawn active (with their knobs); false while the window is not the front one
    // of its class or the application is in the background.
    bool c_bars_active = true;
    INDEX_class c_buttons_v4;   // BUTTONv4_Class pointers by number from 1; owned
    SInt32 c_live_resize = 0;
    SInt32 c_minimum_width = 200;
    SInt32 c_minimum_height = 150;
    SInt32 c_selected = 0;
    SInt32 c_row_scroll_height = 5;
    SInt32 c_vertical_scroll_offset = 0;
    SInt32 c_horizontal_scroll_offset = 0;
    RGBColor c_ribbon_colour;
    SInt32 c_last_ribbon_button = 0;
    double c_scroll_step_factor = 1.0;
    SInt32 c_ribbon_height = 60;
    SInt32 c_full_ribbon_height = 60;
    NSNotificationCenter::Token c_resize_observer = 0;

    WindowRef Button_X_Window() const override { return c_window; }
    void windowWillClose(NSWindow* window) override;
    // The zoom button goes to Do_Zoom_Window (ui/windows/window_zoom.h); the platform does not maximise.
    bool windowShouldZoom_toFrame(NSWindow* window, NSRect newFrame) override;

    // The window's port rectangle; empty without a window.
    virtual Rect Get_Port_Rect() const;

    // ---- Frame ----
    void Get_Rect_Ribbon(Rect& r) const;
    // The 20 pixels at the ribbon's right end, above its bottom line.
    Rect Get_Rect_Ribbon_PopUp_Menu_at_Right() const;
    virtual void Get_Rect_Vertical_scroll_bar(Rect& r) const;
    virtual void Get_Rect_Horizontal_scroll_bar(Rect& r) const;
    virtual void Get_Content_Display_Rect(Rect& r) const;
    virtual SInt32 Get_Height_of_Content_Display_Rect() const;
    virtual SInt32 Get_Width_of_Content_Display_Rect() const;
    // 1 in the ribbon, 2 in the display area, 0 elsewhere (local point).
    SInt32 Get_the_Content_Area_Point_Is_In(Point where) const;
    // 1 while the mouse lies in the display area, else 0.
    virtual SInt32 Mouse_Is_In_Content_Rect() const;

    // ---- Content size and scrolling ----
    virtual SInt32 Get_Row_Scroll_Height() const { return c_row_scroll_height; }
    // The whole content; the base shows nothing.
    virtual SInt32 Get_Overall_Height_of_Output_Display() const { return 0; }
    virtual SInt32 Get_Overall_Width_of_Output_Display() const { return 0; }
    virtual SInt32 Get_Gap_Between_Bottom_Row_and_Bottom_of_Content() const;
    virtual SInt32 Get_Scroll_Gap_At_right_of_Content() const;
    virtual void Update_Vertical_ScrollBar();
    virtual void Update_Horizontal_ScrollBar();
    virtual void SetControlViewSize_Vertical();
    virtual void SetControlViewSize_Horizontal();
    // The offset taken from the bar's value, then the content redrawn.
    virtual void Update_after_Vertical_scrollBar_adjustment();
    virtual void Update_after_Horizontal_scrollBar_adjustment();
    virtual void Scroll_UP_DOWN(long down, long page);
    virtual SInt32 Scroll_UP_DOWN_Extras() { return 0; }
    virtual void Scroll_LEFT_RIGHT(long left, long page);
    virtual SInt32 Scroll_LEFT_RIGHT_Extras() { return 0; }
    // A press held on a bar's part: arrows and page areas scroll one step per call, other parts
    // nothing.
    void ScrollProc_BLANK(bool vertical, SInt16 part);
    // The thumb moved: the content follows the bar's value.
    void ScrollProc_Live_BASE(bool vertical);
    // The bar (vertical or not) and its part under the local point; 0 off both bars.
    SInt16 Get_Bar_Part_Point_is_in(Point where, bool& vertical) const;
    // The wheel: |delta| steps at once, sideways with Option or a mostly horizontal wheel event
    // (horizontal); a negative delta scrolls down, or left when sideways. 0.
    virtual SInt32 Handle_Mouse_Wheel_Scroll(long delta, bool horizontal = false);

    // ---- Clicks and keys ----
    // A click at a local point: a bar takes it whole, else the ribbon, else the display area; a
    // point on the ribbon's bottom line reaches neither.
    virtual void Handle_Click_In_Content(Point where);
    virtual void Initialise_Click_in_Content(Point) {}
    virtual SInt32 Handle_Custom_Click_in_Controls(bool /*vertical*/) { return 0; }
    // A press on the part of a bar, unless the subclass takes it: the thumb follows the mouse,
    // another part scrolls at once and then once a tick while the button is held. 0.
    virtual SInt32 Handle_Click_In_Controls(bool vertical, SInt16 part, WindowRef window, Point where);
    // A press at the local point of a bar: as above, the part scrolled being the one under the
    // mouse on each tick (none while it is off the bars). 0.
    virtual SInt32 Handle_Click_In_Controls_Anytime(WindowRef window, Point where);
    // Follows the mouse with the bar's thumb while the button is down, moving the content with it.
    SInt32 ScrollProc_LIVE_supports_CAPTURE(bool vertical, Point where);
    // The ribbon: its pop-up area first, then the ribbon button under the point (pressed while the
    // mouse stays on it), then the old-style button under it by its kind.
    virtual void Handle_Click_In_Ribbon(Point where);
    virtual SInt32 Handle_Click_in_Ribbon_PopUp_Menu_at_Right(Point) { return 0; }
    virtual void Handle_Click_in_Display_Area(Point) {}
    // 0: the key was not handled.
    virtual SInt32 Do_Key_Down(long /*character*/, long /*modifiers*/) { return 0; }
    virtual SInt32 Do_UNDO() { return 0; }
    // 0 for an existing ribbon button; -1 (with a console line) for another number.
    virtual SInt32 Handle_Click_in_ButtonV4_on_mouse_Down(long number);
    // Empties the old-style buttons and defines the ribbon button "New column".
    virtual void Initialise_Buttons();

    // ---- Drawing ----
    // The ribbon, the content and the scroll bars, then the window flushed.
    virtual void Update_window();
    // The ribbon's background and lines, the old-style buttons, then the ribbon buttons.
    virtual void Draw_Ribbon();
    // The display area in grey with picture 15020 at the scroll offsets (clipped to the area
    // unless noClip); a positive offset is set back to 0 with a console line. Main thread only.
    virtual void Draw_Content_(long noClip);
    // Both scroll bars: a track with a thumb while the content can scroll.
    virtual void Draw_Scroll_Bars();
    // While selected is nonzero, a 3-pixel frame in the theme colour around the display area.
    // Main thread only.
    virtual void Draw_Content_Window_Selected();
    // The ribbon's pop-up at its right: the base draws none. 0.
    virtual SInt32 Draw_Ribbon_PopUp_Menu_at_Right() { return 0; }

    // ---- Ribbon buttons ----
    SInt32 Get_Number_of_ButtonsV4() const { return c_buttons_v4.nu_items; }
    // Draws every ribbon button in list order.
    void DrawAllButtonsV4();
    BUTTONv4_Class* Get_ButtonV4(SInt32 number) const;
    // The rectangle; empty (with a console line) for a bad number.
    Rect Get_ButtonV4_Rect(SInt32 number) const;
    // The picture stage 1 to 4; 0 (with a console line) for a bad number.
    SInt32 Get_ButtonV4_pic_state(SInt32 number) const;
    // The next higher stage with a picture, else the lowest with one; unchanged without pictures.
    // 0, or -1 (with a console line) for a bad number.
    SInt32 Increment_ButtonV4_pic(SInt32 number);
    // The first button whose rectangle holds the point, with its kind; 0 and kind 0 when none.
    SInt32 Get_Buttonv4_Point_is_in(Point where, SInt32& kind) const;
    SInt32 Get_Right_Most_Button_Side() const;
    SInt32 BUTTONSv4__Get_RHS_of_all_buttons() const;
    void BUTTONSv4__Turn_all_frame_flags_off();
    // Tracks a press of the button while the mouse is down: the number when released on it, else 0.
    SInt32 Handle_Processes_while_Button_pressed_for_Buttonv4(SInt32 number);

    // The object of a window of base type 102; null for any other window.
    static BASE_Class_* of(WindowRef window);

private:
    SInt32 verticalExtent() const { return Get_Height_of_Content_Display_Rect(); }
    SInt32 horizontalExtent() const { return Get_Width_of_Content_Display_Rect(); }
};

// The selected window's frame: a 3-pixel outline in the theme colour just inside the display area,
// drawn opaque. BASE_Class_::Draw_Content_Window_Selected draws through it, and so do the windows
// that keep their selected field themselves.
void Draw_Selected_Window_Frame(const PortDrawing& drawing, const Rect& area);

// The window object whose bar is being tracked.
extern BASE_Class_* sg_global_BASE_Class;

// Tracks a press of the window's ribbon button while the mouse is down, showing it pressed while
// the mouse is on it: the number when released on it, else 0 (also when the window closes).
SInt32 Handle_Processes_while_Button_pressed_for_Buttonv4(WindowRef window, SInt32 number);

template <>
struct WindowObjectType<BASE_Class_> : BaseWindowType<BASE_CLASS_WINDOW> {};
