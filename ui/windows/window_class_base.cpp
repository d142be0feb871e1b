#include "ui/windows/window_class_base.h"
#include "ui/controls/scroll_bar_factor.h"

#include "core/console.h"
#include "core/drawing_host.h"
#include "core/window_services.h"
#include "platform/toolbox/events.h"
#include "core/resource_pictures.h"
#include "core/main_thread.h"
#include "core/time.h"
#include "ui/capture_idle.h"
#include "ui/port_accessors.h"
#include "ui/port_drawing.h"
#include "ui/processes.h"
#include "ui/controls/ribbon_buttons.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_zoom.h"

#include <algorithm>
#include <cmath>
#include <string>

RGBColor g_MASTER_colour__ribbon{59367, 59367, 59367};

namespace {

constexpr SInt32 kBarScale = 10;
constexpr SInt32 kBarAcross = 15;
constexpr SInt32 kSidewaysStep = 10;
constexpr SInt32 kPageMargin = 10;
constexpr SInt32 kPopUpWidth = 20;
constexpr SInt16 kSelectionPen = 3;

SInt16 s16(SInt32 value)
{
    return static_cast<SInt16>(std::clamp<SInt32>(value, -32768, 32767));
}

bool holds(const Rect& r, Point p)
{
    return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

void consoleLine(const std::string& text)
{
    Show_cStr(text.c_str(), 1);
}

Point localMouse(WindowRef window)
{
    Point where{};
    GetGlobalMouse(&where);
    GlobalToLocal_64_32(where, NSWindow::fromWindowRef(window));
    return where;
}

// Runs the step once a tick (1/60 s) while the mouse button stays down on the open window.
template <typename Step>
void everyTickWhileHeld(WindowRef window, Step step)
{
    while (Button_OSX() && IsValidWindowPtr(window)) {
        Wait_same_Tick();
        if (Button_OSX() && IsValidWindowPtr(window))
            step();
    }
}

}  // namespace

// ---- Frame and scroll arithmetic ----

Rect BASE_CLASS__Ribbon_Rect(const Rect& port, SInt32 ribbonHeight)
{
    return {port.top, port.left, s16(ribbonHeight), port.right};
}

Rect BASE_CLASS__Vertical_Scroll_Bar_Rect(const Rect& port, SInt32 ribbonHeight)
{
    return {s16(ribbonHeight), s16(port.right - kBarAcross), s16(port.bottom - (kBarAcross - 1)), s16(port.right + 1)};
}

Rect BASE_CLASS__Horizontal_Scroll_Bar_Rect(const Rect& port)
{
    return {s16(port.bottom - kBarAcross), 0, s16(port.bottom + 1), s16(port.right - (kBarAcross - 1))};
}

Rect BASE_CLASS__Display_Rect(const Rect& port, SInt32 ribbonHeight, const Rect& verticalBar, const Rect& horizontalBar)
{
    const SInt32 barHeight = horizontalBar.bottom - horizontalBar.top;
    const SInt32 barWidth = verticalBar.right - verticalBar.left;
    return {s16(ribbonHeight + 1), port.left, s16(port.bottom - (barHeight - 1)), s16(port.right - (barWidth - 1))};
}

BASE_Scroll_Bar BASE_CLASS__Scroll_Bar_Values(SInt32 total, SInt32 extent, SInt32 offset)
{
    const SInt32 scrolled = offset > 0 ? 0 : -offset;
    const SInt32 range = std::max(0, total + offset - extent) + scrolled;
    if (range <= 0)
        return {};
    BASE_Scroll_Bar bar;
    bar.maximum = kBarScale * extent;
    bar.value = static_cast<SInt32>(static_cast<double>(scrolled) * bar.maximum / range);
    return bar;
}

SInt32 BASE_CLASS__Thumb_View_Size(SInt32 maximum, SInt32 extent, SInt32 total)
{
    const double shown = total == 0 ? 1.0 : static_cast<double>(extent) / total;
    return static_cast<SInt32>(maximum * Get_ControlViewSize_factor_from_proportion(shown));
}

SInt32 BASE_CLASS__Offset_from_Bar_Value(SInt32 total, SInt32 extent, SInt32 value, SInt32 maximum)
{
    if (maximum == 1)
        return 0;
    const double offset = -(static_cast<double>(total - extent) * (value - 1) / (maximum - 1) + 0.5);
    return std::min<SInt32>(0, static_cast<SInt32>(offset));
}

SInt32 BASE_CLASS__Scrolled_Vertical_Offset(SInt32 offset, SInt32 gap, SInt32 extent, SInt32 rowHeight,
                                            double factor, bool down, bool page)
{
    const SInt32 step = std::max<SInt32>(1, static_cast<SInt32>(rowHeight * factor));
    const SInt32 pageSize = std::max<SInt32>(2, extent - step);
    const SInt32 amount = page ? pageSize : step;
    const SInt32 move = down ? std::min(0, std::max(0, gap + amount) - amount) : amount;
    return std::min(0, offset + move);
}

SInt32 BASE_CLASS__Scrolled_Horizontal_Offset(SInt32 offset, SInt32 rightGap, SInt32 extent, double factor,
                                              bool left, bool page)
{
    const SInt32 pageSize = std::max<SInt32>(2, static_cast<SInt32>(extent * factor) - kPageMargin);
    const SInt32 amount = page ? pageSize : kSidewaysStep;
    const SInt32 move = left ? amount : std::min(0, -amount - std::min(rightGap - amount, 0));
    return std::min(0, offset + move);
}

SInt32 BASE_CLASS__Thumb_Dragged_Value(const BASE_Scroll_Bar& bar, SInt32 value, SInt32 length, SInt32 pixels)
{
    const SInt32 unitsPerPixel = length > 0 ? (bar.maximum - bar.minimum) / length : 0;
    return std::clamp(value + pixels * unitsPerPixel, bar.minimum, std::max(bar.minimum, bar.maximum));
}

// ---- BASE_Class_ ----

BASE_Class_::BASE_Class_() : c_ribbon_colour(g_MASTER_colour__ribbon) {}

BASE_Class_::~BASE_Class_()
{
    c_destruction_flag = 1;
    if (c_resize_observer)
        NSNotificationCenter::defaultCenter()->removeObserver(c_resize_observer);
    Delete_All_BUTTONv4s(c_buttons_v4);
    if (c_window) {
        WINDOW_LIST_PRV__Remove_Window(c_window);
        DisposeWindow_Safely(c_window);
    }
}

bool BASE_Class_::windowShouldZoom_toFrame(NSWindow*, NSRect)
{
    Do_Zoom_Window(c_window);
    return false;
}

void BASE_Class_::windowWillClose(NSWindow* window)
{
    if (c_destruction_flag)
        return;
    WINDOW_LIST_PRV__Forget_Closing_Window(window, c_window);
    delete this;
}

BASE_Class_* BASE_Class_::of(WindowRef window)
{
    return static_cast<BASE_Class_*>(Object_Ptr_BASE(window, BASE_CLASS_WINDOW));
}

Rect BASE_Class_::Get_Port_Rect() const
{
    return c_window ? Port_Rect(c_window) : Rect{};
}

void BASE_Class_::Get_Rect_Ribbon(Rect& r) const
{
    r = BASE_CLASS__Ribbon_Rect(Get_Port_Rect(), c_ribbon_height);
}

Rect BASE_Class_::Get_Rect_Ribbon_PopUp_Menu_at_Right() const
{
    const Rect port = Get_Port_Rect();
    return {port.top, s16(port.right - kPopUpWidth), s16(c_ribbon_height - 1), port.right};
}

void BASE_Class_::Get_Rect_Vertical_scroll_bar(Rect& r) const
{
    r = BASE_CLASS__Vertical_Scroll_Bar_Rect(Get_Port_Rect(), c_ribbon_height);
}

void BASE_Class_::Get_Rect_Horizontal_scroll_bar(Rect& r) const
{
    r = BASE_CLASS__Horizontal_Scroll_Bar_Rect(Get_Port_Rect());
}

void BASE_Class_::Get_Content_Display_Rect(Rect& r) const
{
    Rect vertical;
    Rect horizontal;
    Get_Rect_Vertical_scroll_bar(vertical);
    Get_Rect_Horizontal_scroll_bar(horizontal);
    r = BASE_CLASS__Display_Rect(Get_Port_Rect(), c_ribbon_height, vertical, horizontal);
}

SInt32 BASE_Class_::Get_Height_of_Content_Display_Rect() const
{
    Rect r;
    Get_Content_Display_Rect(r);
    return r.bottom - r.top;
}

SInt32 BASE_Class_::Get_Width_of_Content_Display_Rect() const
{
    Rect r;
    Get_Content_Display_Rect(r);
    return r.right - r.left;
}

SInt32 BASE_Class_::Get_the_Content_Area_Point_Is_In(Point where) const
{
    Rect area;
    Get_Rect_Ribbon(area);
    if (holds(area, where))
        return 1;
    Get_Content_Display_Rect(area);
    return holds(area, where) ? 2 : 0;
}

SInt32 BASE_CLASS__Mouse_Is_In_Local_Rect(WindowRef window, const Rect& r)
{
    return IsValidWindowPtr(window) && holds(r, localMouse(window)) ? 1 : 0;
}

SInt32 BASE_Class_::Mouse_Is_In_Content_Rect() const
{
    Rect area;
    Get_Content_Display_Rect(area);
    return BASE_CLASS__Mouse_Is_In_Local_Rect(c_window, area);
}

SInt32 BASE_Class_::Get_Gap_Between_Bottom_Row_and_Bottom_of_Content() const
{
    Rect r;
    Get_Content_Display_Rect(r);
    return r.bottom - Get_Overall_Height_of_Output_Display() - r.top - c_vertical_scroll_offset;
}

SInt32 BASE_Class_::Get_Scroll_Gap_At_right_of_Content() const
{
    return Get_Overall_Width_of_Output_Display() + c_horizontal_scroll_offset - horizontalExtent();
}

void BASE_Class_::Update_Vertical_ScrollBar()
{
    if (!c_has_vertical_bar)
        return;
    const SInt32 viewSize = c_vertical_bar.view_size;
    c_vertical_bar =
        BASE_CLASS__Scroll_Bar_Values(Get_Overall_Height_of_Output_Display(), verticalExtent(), c_vertical_scroll_offset);
    c_vertical_bar.view_size = viewSize;
}

void BASE_Class_::Update_Horizontal_ScrollBar()
{
    if (!c_has_horizontal_bar)
        return;
    const SInt32 viewSize = c_horizontal_bar.view_size;
    c_horizontal_bar = BASE_CLASS__Scroll_Bar_Values(Get_Overall_Width_of_Output_Display(), horizontalExtent(),
                                                     c_horizontal_scroll_offset);
    c_horizontal_bar.view_size = viewSize;
}

void BASE_Class_::SetControlViewSize_Vertical()
{
    if (c_has_vertical_bar)
        c_vertical_bar.view_size = BASE_CLASS__Thumb_View_Size(c_vertical_bar.maximum, verticalExtent(),
                                                               Get_Overall_Height_of_Output_Display());
}

void BASE_Class_::SetControlViewSize_Horizontal()
{
    if (c_has_horizontal_bar)
        c_horizontal_bar.view_size = BASE_CLASS__Thumb_View_Size(c_horizontal_bar.maximum, horizontalExtent(),
                                                                 Get_Overall_Width_of_Output_Display());
}

void BASE_Class_::Update_after_Vertical_scrollBar_adjustment()
{
    c_vertical_scroll_offset = BASE_CLASS__Offset_from_Bar_Value(
        Get_Overall_Height_of_Output_Display(), verticalExtent(), c_vertical_bar.value, c_vertical_bar.maximum);
    if (c_vertical_scroll_offset == 0)
        Update_Vertical_ScrollBar();
    Scroll_UP_DOWN_Extras();
    Draw_Content_(0);
}

void BASE_Class_::Update_after_Horizontal_scrollBar_adjustment()
{
    c_horizontal_scroll_offset = BASE_CLASS__Offset_from_Bar_Value(
        Get_Overall_Width_of_Output_Display(), horizontalExtent(), c_horizontal_bar.value, c_horizontal_bar.maximum);
    if (c_horizontal_scroll_offset == 0)
        Update_Horizontal_ScrollBar();
    Scroll_LEFT_RIGHT_Extras();
    Draw_Content_(0);
}

void BASE_Class_::Scroll_UP_DOWN(long down, long page)
{
    c_vertical_scroll_offset = BASE_CLASS__Scrolled_Vertical_Offset(
        c_vertical_scroll_offset, Get_Gap_Between_Bottom_Row_and_Bottom_of_Content(), verticalExtent(),
        Get_Row_Scroll_Height(), c_scroll_step_factor, down != 0, page != 0);
    Update_Vertical_ScrollBar();
    Scroll_UP_DOWN_Extras();
    Draw_Content_(1);
}

void BASE_Class_::Scroll_LEFT_RIGHT(long left, long page)
{
    c_horizontal_scroll_offset =
        BASE_CLASS__Scrolled_Horizontal_Offset(c_horizontal_scroll_offset, Get_Scroll_Gap_At_right_of_Content(),
                                               horizontalExtent(), c_scroll_step_factor, left != 0, page != 0);
    Update_Horizontal_ScrollBar();
    Scroll_LEFT_RIGHT_Extras();
    Draw_Content_(1);
}

void BASE_Class_::ScrollProc_BLANK(bool vertical, SInt16 part)
{
    const bool towardsStart = part == kBASE_Part_Up_Arrow || part == kBASE_Part_Page_Up;
    const bool page = part == kBASE_Part_Page_Up || part == kBASE_Part_Page_Down;
    if (part < kBASE_Part_Up_Arrow || part > kBASE_Part_Page_Down)
        return;
    if (vertical)
        Scroll_UP_DOWN(!towardsStart, page);
    else
        Scroll_LEFT_RIGHT(towardsStart, page);
}

SInt32 BASE_Class_::Handle_Mouse_Wheel_Scroll(long delta, bool horizontal)
{
    c_scroll_step_factor = std::max(1.0, std::fabs(static_cast<double>(delta)));
    if (horizontal)
        Scroll_LEFT_RIGHT(delta < 0, 0);
    else
        Scroll_UP_DOWN(delta < 0, 0);
    c_scroll_step_factor = 1.0;
    return 0;
}

void BASE_Class_::Handle_Click_In_Content(Point where)
{
    Initialise_Click_in_Content(where);
    bool vertical = true;
    if (Get_Bar_Part_Point_is_in(where, vertical)) {
        Handle_Click_In_Controls_Anytime(c_window, where);
        return;
    }
    switch (Get_the_Content_Area_Point_Is_In(where)) {
    case 1: Handle_Click_In_Ribbon(where); break;
    case 2: Handle_Click_in_Display_Area(where); break;
    default: break;
    }
}

// The arrow ends (one bar width each) step, the thumb drags, the rest of the track pages.
SInt16 BASE_Class_::Get_Bar_Part_Point_is_in(Point where, bool& vertical) const
{
    Rect bar;
    Get_Rect_Vertical_scroll_bar(bar);
    vertical = c_has_vertical_bar && holds(bar, where);
    if (!vertical) {
        Get_Rect_Horizontal_scroll_bar(bar);
        if (!c_has_horizontal_bar || !holds(bar, where))
            return 0;
    }
    const SInt32 along = vertical ? where.v : where.h;
    const SInt32 start = vertical ? bar.top : bar.left;
    const SInt32 end = vertical ? bar.bottom : bar.right;
    if (along < start + kScrollBarArrowLength)
        return kBASE_Part_Up_Arrow;
    if (along >= end - kScrollBarArrowLength)
        return kBASE_Part_Down_Arrow;
    const Rect thumb = Get_Control_Scrolling_Indicator_Rect(bar, vertical ? c_vertical_bar : c_horizontal_bar);
    if (thumb.bottom <= thumb.top)
        return kBASE_Part_Page_Down;
    if (holds(thumb, where))
        return kBASE_Part_Thumb;
    return along < (vertical ? thumb.top : thumb.left) ? kBASE_Part_Page_Up : kBASE_Part_Page_Down;
}

void BASE_Class_::ScrollProc_Live_BASE(bool vertical)
{
    if (vertical)
        Update_after_Vertical_scrollBar_adjustment();
    else
        Update_after_Horizontal_scrollBar_adjustment();
}

BASE_Class_* sg_global_BASE_Class = nullptr;

SInt32 BASE_Class_::Handle_Click_In_Controls(bool vertical, SInt16 part, WindowRef window, Point where)
{
    sg_global_BASE_Class = this;
    if (Handle_Custom_Click_in_Controls(vertical))
        return 0;
    if (part == kBASE_Part_Thumb)
        return ScrollProc_LIVE_supports_CAPTURE(vertical, where);
    ScrollProc_BLANK(vertical, part);
    everyTickWhileHeld(window, [&] { ScrollProc_BLANK(vertical, part); });
    return 0;
}

SInt32 BASE_Class_::Handle_Click_In_Controls_Anytime(WindowRef window, Point where)
{
    bool vertical = true;
    const SInt16 first = Get_Bar_Part_Point_is_in(where, vertical);
    if (!first || Handle_Custom_Click_in_Controls(vertical))
        return 0;
    if (first == kBASE_Part_Thumb)
        return ScrollProc_LIVE_supports_CAPTURE(vertical, where);
    ScrollProc_BLANK(vertical, first);
    everyTickWhileHeld(window, [&] {
        bool overVertical = vertical;
        if (const SInt16 part = Get_Bar_Part_Point_is_in(localMouse(window), overVertical); part != kBASE_Part_Thumb)
            ScrollProc_BLANK(overVertical, part);
    });
    return 0;
}

SInt32 BASE_Class_::ScrollProc_LIVE_supports_CAPTURE(bool vertical, Point where)
{
    Rect bar;
    if (vertical)
        Get_Rect_Vertical_scroll_bar(bar);
    else
        Get_Rect_Horizontal_scroll_bar(bar);
    BASE_Scroll_Bar& shown = vertical ? c_vertical_bar : c_horizontal_bar;
    const SInt32 length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
    const SInt32 from = vertical ? where.v : where.h;
    const SInt32 startValue = shown.value;
    const WindowRef window = c_window;
    while (Button_OSX() && IsValidWindowPtr(window)) {
        do_SGIdle_no_events();
        const Point now = localMouse(window);
        const SInt32 value = BASE_CLASS__Thumb_Dragged_Value(shown, startValue, length, (vertical ? now.v : now.h) - from);
        if (value == shown.value)
            continue;
        shown.value = value;
        do_SGIdle_no_events();
        if (vertical)
            Update_after_Vertical_scrollBar_adjustment();
        else
            Update_after_Horizontal_scrollBar_adjustment();
    }
    return 0;
}

void BASE_Class_::Handle_Click_In_Ribbon(Point where)
{
    if (Handle_Click_in_Ribbon_PopUp_Menu_at_Right(where))
        return;
    for (SInt32 number = 1; number <= Get_Number_of_ButtonsV4(); ++number) {
        const BUTTONv4_Class* button = Get_ButtonV4(number);
        if (button && holds(button->rect, where)) {
            Handle_Processes_while_Button_pressed_for_Buttonv4(number);
            return;
        }
    }
    Handle_Click_in_Button_X(where);
}

void BASE_Class_::Initialise_Buttons()
{
    Clear_Buttons_X();
    Rect r{20, 20, 0, 0};
    if (BUTTONv4_Class* button = Define_BUTTONv4(1, PSTR("New column"), c_window, 0, 12321, 0, r, 19, PSTR("feedback"))) {
        button->show_name = 1;
        button->name_offset_v = 26;
    }
}

// ---- Drawing ----

void BASE_Class_::Update_window()
{
    if (!IsValidWindowPtr(c_window))
        return;
    Draw_Ribbon();
    Draw_Content_(0);
    Draw_Scroll_Bars();
    Flush_Window_Port(c_window);
}

void BASE_Class_::Draw_Ribbon()
{
    if (!IsValidWindowPtr(c_window))
        return;
    const Rect port = Get_Port_Rect();
    {
        PortDrawing drawing(c_window);
        if (!drawing.context())
            return;
        drawing.paint({port.top, port.left, s16(c_ribbon_height - 1), port.right}, c_ribbon_colour);
        drawing.line(0, s16(c_ribbon_height - 1), port.right, s16(c_ribbon_height - 1), {35000, 35000, 35000});
        drawing.line(0, s16(c_ribbon_height), port.right, s16(c_ribbon_height), {0, 0, 0});
    }
    Draw_buttons();
    DrawAllButtonsV4();
}

void BASE_Class_::DrawAllButtonsV4()
{
    for (SInt32 number = 1; number <= Get_Number_of_ButtonsV4(); ++number)
        if (BUTTONv4_Class* button = Get_ButtonV4(number))
            button->Draw_BUTTONv4();
}

void BASE_Class_::Draw_Content_Window_Selected()
{
    if (!c_selected || !core::isMainThread() || !IsValidWindowPtr(c_window))
        return;
    Rect area;
    Get_Content_Display_Rect(area);
    PortDrawing drawing(c_window);
    if (drawing.context())
        Draw_Selected_Window_Frame(drawing, area);
}

void Draw_Selected_Window_Frame(const PortDrawing& drawing, const Rect& area)
{
    for (SInt16 inset = 0; inset < kSelectionPen; ++inset)
        drawing.frame({s16(area.top + inset), s16(area.left + inset), s16(area.bottom - inset), s16(area.right - inset)},
                      g_Theme_Color_Normal);
}

void BASE_Class_::Draw_Content_(long noClip)
{
    if (!core::isMainThread() || !IsValidWindowPtr(c_window))
        return;
    if (c_vertical_scroll_offset > 0 || c_horizontal_scroll_offset > 0) {
        consoleLine("Draw_Content_: a scroll offset above 0 was set back to 0");
        c_vertical_scroll_offset = std::min<SInt32>(c_vertical_scroll_offset, 0);
        c_horizontal_scroll_offset = std::min<SInt32>(c_horizontal_scroll_offset, 0);
    }
    Rect area;
    Get_Content_Display_Rect(area);
    PortDrawing drawing(c_window);
    if (!drawing.context())
        return;
    if (!noClip)
        drawing.clip(area);
    drawing.paint(area, {55000, 55000, 55000});
    Rect box{};
    QDX_Draw_Picture(s16(c_horizontal_scroll_offset), s16(c_ribbon_height + c_vertical_scroll_offset + 1), 15020,
                     drawing.context(), drawing.height(), box);
}

void BASE_Class_::Draw_Scroll_Bars()
{
    Rect bar;
    Get_Rect_Vertical_scroll_bar(bar);
    BASE_CLASS__Draw_Scroll_Bar(c_window, bar, true, verticalExtent(), Get_Overall_Height_of_Output_Display(),
                                c_vertical_scroll_offset, c_bars_active);
    Get_Rect_Horizontal_scroll_bar(bar);
    BASE_CLASS__Draw_Scroll_Bar(c_window, bar, false, horizontalExtent(), Get_Overall_Width_of_Output_Display(),
                                c_horizontal_scroll_offset, c_bars_active);
}

void BASE_CLASS__Draw_Scroll_Bar(WindowRef window, const Rect& bar, bool vertical, SInt32 shown, SInt32 total,
                                 SInt32 offset, bool active)
{
    constexpr RGBColor kTrack{58000, 58000, 58000};
    constexpr RGBColor kInactiveTrack{62000, 62000, 62000};
    constexpr RGBColor kKnob{38000, 38000, 38000};
    constexpr SInt32 kShortestKnob = 12;
    constexpr SInt32 kKnobInset = 3;
    if (!IsValidWindowPtr(window) || bar.right <= bar.left || bar.bottom <= bar.top)
        return;
    PortDrawing drawing(window);
    if (!drawing.context())
        return;
    drawing.paint(bar, active ? kTrack : kInactiveTrack);
    if (!active || total <= shown || shown <= 0)
        return;
    const SInt32 track = vertical ? bar.bottom - bar.top : bar.right - bar.left;
    const SInt32 knob = std::min(track, std::max<SInt32>(kShortestKnob, static_cast<SInt32>(static_cast<double>(track) * shown / total)));
    const SInt32 scrolled = std::clamp<SInt32>(-offset, 0, total - shown);
    const SInt32 start = static_cast<SInt32>(static_cast<double>(track - knob) * scrolled / (total - shown));
    const Rect shape = vertical ? Rect{s16(bar.top + start), s16(bar.left + kKnobInset), s16(bar.top + start + knob),
                                       s16(bar.right - kKnobInset)}
                                : Rect{s16(bar.top + kKnobInset), s16(bar.left + start), s16(bar.bottom - kKnobInset),
                                       s16(bar.left + start + knob)};
    drawing.paint(shape, kKnob);
}

SInt32 BASE_Class_::Handle_Click_in_ButtonV4_on_mouse_Down(long number)
{
    if (number < 1 || number > Get_Number_of_ButtonsV4() || !Get_ButtonV4(static_cast<SInt32>(number))) {
        consoleLine("Handle_Click_in_ButtonV4_on_mouse_Down: no button " + std::to_string(number));
        return -1;
    }
    return 0;
}

BUTTONv4_Class* BASE_Class_::Get_ButtonV4(SInt32 number) const
{
    if (number < 1 || number > c_buttons_v4.nu_items)
        return nullptr;
    return reinterpret_cast<BUTTONv4_Class*>(c_buttons_v4.Get_INDEX_item_Value(number));
}

Rect BASE_Class_::Get_ButtonV4_Rect(SInt32 number) const
{
    if (const BUTTONv4_Class* button = Get_ButtonV4(number))
        return button->rect;
    consoleLine("Get_ButtonV4_Rect: no button " + std::to_string(number));
    return {};
}

SInt32 BASE_Class_::Get_ButtonV4_pic_state(SInt32 number) const
{
    if (const BUTTONv4_Class* button = Get_ButtonV4(number))
        return button->pic_stage;
    consoleLine("Get_ButtonV4_pic_state: no button " + std::to_string(number));
    return 0;
}

SInt32 BASE_Class_::Increment_ButtonV4_pic(SInt32 number)
{
    BUTTONv4_Class* button = Get_ButtonV4(number);
    if (!button) {
        consoleLine("Increment_ButtonV4_pic: no button " + std::to_string(number));
        return -1;
    }
    for (SInt32 stage = button->pic_stage + 1; stage <= 4; ++stage)
        if (button->pict_ids[stage]) {
            button->pic_stage = stage;
            return 0;
        }
    for (SInt32 stage = 1; stage <= 4; ++stage)
        if (button->pict_ids[stage]) {
            button->pic_stage = stage;
            return 0;
        }
    return 0;
}

SInt32 BASE_Class_::Get_Buttonv4_Point_is_in(Point where, SInt32& kind) const
{
    for (SInt32 number = 1; number <= Get_Number_of_ButtonsV4(); ++number)
        if (const BUTTONv4_Class* button = Get_ButtonV4(number); button && holds(button->rect, where)) {
            kind = button->kind;
            return number;
        }
    kind = 0;
    return 0;
}

SInt32 BASE_Class_::Get_Right_Most_Button_Side() const
{
    SInt32 right = 0;
    for (SInt32 number = 1; number <= Get_Number_of_ButtonsV4(); ++number)
        if (const BUTTONv4_Class* button = Get_ButtonV4(number))
            right = std::max<SInt32>(right, button->rect.right);
    return right;
}

SInt32 BASE_Class_::BUTTONSv4__Get_RHS_of_all_buttons() const
{
    SInt32 right = 0;
    for (SInt32 number = 1; number <= Get_Number_of_ButtonsV4(); ++number)
        if (const BUTTONv4_Class* button = Get_ButtonV4(number))
            right = std::max<SInt32>(right, button->Get_BUTTONv4_Surrounding_Rect().right);
    return right;
}

void BASE_Class_::BUTTONSv4__Turn_all_frame_flags_off()
{
    for (SInt32 number = 1; number <= Get_Number_of_ButtonsV4(); ++number)
        if (BUTTONv4_Class* button = Get_ButtonV4(number))
            button->highlighted = 0;
}

SInt32 BASE_Class_::Handle_Processes_while_Button_pressed_for_Buttonv4(SInt32 number)
{
    return ::Handle_Processes_while_Button_pressed_for_Buttonv4(c_window, number);
}

SInt32 Handle_Processes_while_Button_pressed_for_Buttonv4(WindowRef window, SInt32 number)
{
    BUTTONv4_Class* button = Get_Buttonv4_Ptr(window, number);
    if (!button)
        return 0;
    Set_BUTTONv4_State(window, number, 2, button->pic_stage, 1);
    SInt32 shown = 2;
    while (Button_OSX() && IsValidWindowPtr(window)) {
        const SInt32 state = holds(button->rect, localMouse(window)) ? 2 : 1;
        if (state != shown)
            Set_BUTTONv4_State(window, number, state, button->pic_stage, 1);
        shown = state;
    }
    if (!IsValidWindowPtr(window))
        return 0;
    Set_BUTTONv4_State(window, number, 1, button->pic_stage, 1);
    return holds(button->rect, localMouse(window)) ? number : 0;
}
