#include "codewindow/legacy/code_input_scrolling.h"

#include "ui/windows/window_class_base.h"

#include <algorithm>

namespace {

constexpr SInt32 kRowScrollHeight = 5;

SInt32 heightOf(const Rect& r) { return r.bottom - r.top; }
SInt32 widthOf(const Rect& r) { return r.right - r.left; }

Rect portOf(SInt16 width, SInt16 height)
{
    return {0, 0, height, width};
}

CodeInputScrollBar bar(SInt32 overall, SInt32 content, SInt32 offset)
{
    const BASE_Scroll_Bar shown = BASE_CLASS__Scroll_Bar_Values(overall, content, offset);
    return {shown.minimum, shown.maximum, shown.value};
}

// The offset a bar's value stands for (the value kept within the bar's range).
SInt16 offsetFor(SInt32 overall, SInt32 content, const CodeInputScrollBar& b, SInt32 value)
{
    if (b.maximum <= 1)
        return 0;
    value = std::clamp(value, b.minimum, b.maximum);
    return static_cast<SInt16>(BASE_CLASS__Offset_from_Bar_Value(overall, content, value, b.maximum));
}

}  // namespace

Rect Get_Content_Display_Rect(const Code_Input_class__& window, SInt16 width, SInt16 height)
{
    return BASE_CLASS__Display_Rect(portOf(width, height), window.c_ribbon_height,
                                    Get_Rect_Vertical_scroll_bar(window, width, height),
                                    Get_Rect_Horizontal_scroll_bar(width, height));
}

Rect Get_Rect_Vertical_scroll_bar(const Code_Input_class__& window, SInt16 width, SInt16 height)
{
    return BASE_CLASS__Vertical_Scroll_Bar_Rect(portOf(width, height), window.c_ribbon_height);
}

Rect Get_Rect_Horizontal_scroll_bar(SInt16 width, SInt16 height)
{
    return BASE_CLASS__Horizontal_Scroll_Bar_Rect(portOf(width, height));
}

SInt32 Get_the_Content_Area_Point_Is_In(const Code_Input_class__& window, Point p, SInt16 width, SInt16 height)
{
    if (p.v >= 0 && p.v < window.c_ribbon_height && p.h >= 0 && p.h < width)
        return 1;
    const Rect content = Get_Content_Display_Rect(window, width, height);
    return p.v >= content.top - 1 && p.v < content.bottom && p.h >= content.left && p.h < content.right ? 2 : 0;
}

// The largest edge of the visible buttons plus 10; 0 without visible buttons.
static SInt32 overallExtent(const Code_Input_class__& window, SInt16 Rect::*edge)
{
    SInt32 extent = 0;
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i)
        if (window.button(i)->c_visible)
            extent = std::max<SInt32>(extent, window.button(i)->c_rect.*edge + 10);
    return extent;
}

SInt32 Get_Overall_Height_of_Output_Display(const Code_Input_class__& window)
{
    return overallExtent(window, &Rect::bottom);
}

SInt32 Get_Overall_Width_of_Output_Display(const Code_Input_class__& window)
{
    return overallExtent(window, &Rect::right);
}

CodeInputScrollBar Update_Vertical_ScrollBar(const Code_Input_class__& window, SInt16 width, SInt16 height)
{
    return bar(Get_Overall_Height_of_Output_Display(window), heightOf(Get_Content_Display_Rect(window, width, height)),
               window.c_vertical_offset);
}

CodeInputScrollBar Update_Horizontal_ScrollBar(const Code_Input_class__& window, SInt16 width, SInt16 height)
{
    return bar(Get_Overall_Width_of_Output_Display(window), widthOf(Get_Content_Display_Rect(window, width, height)),
               window.c_horizontal_offset);
}

void Scroll_UP_DOWN(Code_Input_class__& window, SInt16 width, SInt16 height, bool down, bool page, double factor)
{
    const Rect content = Get_Content_Display_Rect(window, width, height);
    const SInt32 gap = content.bottom - Get_Overall_Height_of_Output_Display(window) - content.top - window.c_vertical_offset;
    window.c_vertical_offset = static_cast<SInt16>(BASE_CLASS__Scrolled_Vertical_Offset(
        window.c_vertical_offset, gap, heightOf(content), kRowScrollHeight, factor, down, page));
    window.announceChange();
}

void Scroll_LEFT_RIGHT(Code_Input_class__& window, SInt16 width, SInt16 height, bool left, bool page, double factor)
{
    const SInt32 content = widthOf(Get_Content_Display_Rect(window, width, height));
    const SInt32 rightGap = Get_Overall_Width_of_Output_Display(window) + window.c_horizontal_offset - content;
    window.c_horizontal_offset = static_cast<SInt16>(
        BASE_CLASS__Scrolled_Horizontal_Offset(window.c_horizontal_offset, rightGap, content, factor, left, page));
    window.announceChange();
}

void Handle_Click_in_Apple_TOOLBAR_BUTTON(Code_Input_class__& window)
{
    const bool show = window.c_ribbon_height < kCodeInputRibbonHeight;
    window.c_ribbon_height = show ? kCodeInputRibbonHeight : 0;
    if (!show)
        window.c_lead_box_focused = 0;
    window.announceChange();
}

void Resize_Window_Dynamically(Code_Input_class__& window)
{
    window.c_unzoomed_rect = {};
    window.c_window_modified = 1;
    window.announceChange();
}

void CODE_INPUT__Set_Vertical_Bar_Value(Code_Input_class__& window, SInt16 width, SInt16 height, SInt32 value)
{
    const CodeInputScrollBar b = Update_Vertical_ScrollBar(window, width, height);
    window.c_vertical_offset = offsetFor(Get_Overall_Height_of_Output_Display(window),
                                         heightOf(Get_Content_Display_Rect(window, width, height)), b, value);
    window.announceChange();
}

void CODE_INPUT__Set_Horizontal_Bar_Value(Code_Input_class__& window, SInt16 width, SInt16 height, SInt32 value)
{
    const CodeInputScrollBar b = Update_Horizontal_ScrollBar(window, width, height);
    window.c_horizontal_offset = offsetFor(Get_Overall_Width_of_Output_Display(window),
                                           widthOf(Get_Content_Display_Rect(window, width, height)), b, value);
    window.announceChange();
}
