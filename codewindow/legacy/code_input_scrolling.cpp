#include "codewindow/legacy/code_input_scrolling.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr SInt32 kRowScrollHeight = 5;
constexpr SInt32 kSidewaysStep = 10;
constexpr SInt32 kBarScale = 10;

SInt32 heightOf(const Rect& r) { return r.bottom - r.top; }
SInt32 widthOf(const Rect& r) { return r.right - r.left; }

CodeInputScrollBar bar(SInt32 overall, SInt32 content, SInt32 offset)
{
    const SInt32 hidden = -offset;
    const SInt32 extent = std::max(0, overall - hidden - content) + hidden;
    if (extent <= 0)
        return {};
    const SInt32 maximum = kBarScale * content;
    return {1, maximum, static_cast<SInt32>(static_cast<double>(hidden) * maximum / extent)};
}

// The offset a bar's value stands for (the value kept within the bar's range).
SInt16 offsetFor(SInt32 overall, SInt32 content, const CodeInputScrollBar& b, SInt32 value)
{
    if (b.maximum <= 1)
        return 0;
    value = std::clamp(value, b.minimum, b.maximum);
    const double offset = -(static_cast<double>(overall - content) * (value - 1) / (b.maximum - 1) + 0.5);
    return static_cast<SInt16>(std::min<SInt32>(0, static_cast<SInt32>(offset)));
}

}  // namespace

Rect Get_Content_Display_Rect(const Code_Input_class__& window, SInt16 width, SInt16 height)
{
    return {SInt16(window.c_ribbon_height + 1), 0, SInt16(height - kCodeInputScrollBarWidth),
            SInt16(width - kCodeInputScrollBarWidth)};
}

Rect Get_Rect_Vertical_scroll_bar(const Code_Input_class__& window, SInt16 width, SInt16 height)
{
    return {window.c_ribbon_height, SInt16(width - kCodeInputScrollBarWidth), SInt16(height - 14), SInt16(width + 1)};
}

Rect Get_Rect_Horizontal_scroll_bar(SInt16 width, SInt16 height)
{
    return {SInt16(height - kCodeInputScrollBarWidth), 0, SInt16(height + 1), SInt16(width - 14)};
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
    const SInt32 content = heightOf(Get_Content_Display_Rect(window, width, height));
    const SInt32 step = std::max<SInt32>(1, static_cast<SInt32>(kRowScrollHeight * factor));
    const SInt32 pageStep = std::max<SInt32>(2, content - step);
    SInt32 change = 0;
    if (down) {
        // The gap below the lowest content: negative while content is hidden below.
        const SInt32 gap = content - (Get_Overall_Height_of_Output_Display(window) + window.c_vertical_offset);
        const SInt32 move = page ? pageStep : step;
        change = std::min(0, std::max(0, gap + move) - move);
    } else {
        change = page ? pageStep : step;
    }
    window.c_vertical_offset = static_cast<SInt16>(std::min(0, window.c_vertical_offset + change));
    window.announceChange();
}

void Scroll_LEFT_RIGHT(Code_Input_class__& window, SInt16 width, SInt16 height, bool left, bool page, double factor)
{
    const SInt32 content = widthOf(Get_Content_Display_Rect(window, width, height));
    const SInt32 step = page ? std::max<SInt32>(2, static_cast<SInt32>(content * factor) - 10) : kSidewaysStep;
    SInt32 change = step;
    if (!left) {
        const SInt32 hiddenRight = Get_Overall_Width_of_Output_Display(window) + window.c_horizontal_offset - content;
        change = -std::min(step, std::max(0, hiddenRight));
    }
    window.c_horizontal_offset = static_cast<SInt16>(std::min(0, window.c_horizontal_offset + change));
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
