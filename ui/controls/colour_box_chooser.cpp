#include "ui/controls/colour_box_chooser.h"

#include "core/colour_grid.h"
#include "core/window_services.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/quickdraw.h"
#include "ui/windows/best_screen.h"
#include "ui/port_accessors.h"
#include "ui/port_drawing.h"
#include "ui/windows/screen_updates.h"
#include "ui/windows/window_placement.h"

#include <algorithm>
#include <string>

SInt32 g_last_X_Colour_Picker_box_used_previous_time = 0;
SInt32 g_last_Y_Colour_Picker_box_used_previous_time = 0;

namespace {

constexpr float kFadedAlpha = 0.9f;
constexpr SInt16 kNoWindowBelow = -20000;
constexpr CGFloat kLabelTextSize = 10;
constexpr RGBColor kGridLine{30000, 30000, 30000};
constexpr RGBColor kChooserBlack{0, 0, 0};
constexpr RGBColor kChooserWhite{65535, 65535, 65535};

Rect chooserRect(SInt32 top, SInt32 left, SInt32 bottom, SInt32 right)
{
    return Rect{static_cast<SInt16>(top), static_cast<SInt16>(left), static_cast<SInt16>(bottom),
                static_cast<SInt16>(right)};
}

Rect insetBy(const Rect& r, SInt32 d)
{
    return chooserRect(r.top + d, r.left + d, r.bottom - d, r.right - d);
}

CGTextStyle labelStyle()
{
    return CGTextStyle{kLabelTextSize, false, false};
}

// The label's width (that of "00,000") and line height ((ascent + descent) × 1.2, truncated).
void labelSize(SInt32& width, SInt32& height)
{
    const CGTextMetrics metrics = CGTextMeasure(CFSTR("00,000"), labelStyle());
    width = static_cast<SInt32>(metrics.width);
    height = static_cast<SInt32>((metrics.ascent - metrics.descender) * 1.2);
}

WindowRef makeChooserWindow(const Rect& bounds)
{
    WindowRef window = nullptr;
    if (CreateNewWindow(kHelpWindowClass, kWindowNoTitleBarAttribute, &bounds, &window) != noErr)
        return nullptr;
    return window;
}

}  // namespace

New_Drawing_Pen_class::New_Drawing_Pen_class(SInt32 columns, SInt32 rows, SInt32 box_size, const RGBColor& colour,
                                             Point top_left)
    : c_Columns(std::max<SInt32>(columns, 1)),
      c_Rows(std::max<SInt32>(rows, 1)),
      c_Previous_Column(g_last_X_Colour_Picker_box_used_previous_time),
      c_Previous_Row(g_last_Y_Colour_Picker_box_used_previous_time)
{
    Disable_Screen_Updates(2);
    const SInt32 size = std::max<SInt32>(box_size, 1);
    Rect bounds = chooserRect(top_left.v, top_left.h, top_left.v + c_Rows * size + 3, top_left.h + c_Columns * size + 3);
    c_Chosen_Colour = colour;
    Nearest_Box(colour, c_Preselected_Column, c_Preselected_Row);
    if (top_left.v < kNoWindowBelow || top_left.h < kNoWindowBelow || !(c_Window = makeChooserWindow(bounds))) {
        Enable_Screen_Updates(2);
        return;
    }
    SInt32 labelWidth = 0;
    SInt32 lineHeight = 0;
    labelSize(labelWidth, lineHeight);
    // Fitted onto a screen together with the label below it.
    const SInt32 wider = std::max<SInt32>((labelWidth - size) / 2, 0);
    Position_Window(c_Window, chooserRect(bounds.top, bounds.left, bounds.bottom + lineHeight, bounds.right + wider));
    WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(NSWindow::fromWindowRef(c_Window), c_Window);
    std::ignore = GetWindowBounds(c_Window, kWindowContentRgn, &bounds);
    bounds = chooserRect(bounds.top, bounds.left, bounds.bottom - lineHeight, bounds.right - wider);
    Position_Window(c_Window, bounds);
    c_Label_Window =
        makeChooserWindow(chooserRect(bounds.bottom + 2, bounds.left + 1, bounds.bottom + lineHeight + 2, bounds.left + labelWidth));
    ShowWindow(c_Window);
    BringToFront(c_Window);
    if (c_Label_Window) {
        ShowWindow(c_Label_Window);
        BringToFront(c_Label_Window);
    }
    c_Content_Rect = insetBy(Port_Rect(c_Window), 1);
    Draw_Colours_and_Boxes();
    Flush_Window_Port(c_Window);
    Enable_Screen_Updates(2);
}

New_Drawing_Pen_class::~New_Drawing_Pen_class()
{
    for (WindowRef window : {c_Label_Window, c_Window})
        if (window && IsValidWindowPtr(window))
            DisposeWindow(window);
}

RGBColor New_Drawing_Pen_class::Colour_of_Box(SInt32 column, SInt32 row) const
{
    return Get_RGBColour_for_box(column, row, c_Rows, c_Columns, c_Dim);
}

void New_Drawing_Pen_class::Nearest_Box(const RGBColor& colour, SInt32& column, SInt32& row) const
{
    Get_Box_for_Colour(column, row, colour, c_Rows, c_Columns);
}

Rect New_Drawing_Pen_class::Get_Rect_for_colour_box(SInt32 column, SInt32 row) const
{
    const SInt32 w = (c_Content_Rect.right - c_Content_Rect.left) / c_Columns;
    const SInt32 h = (c_Content_Rect.bottom - c_Content_Rect.top) / c_Rows;
    const SInt32 left = c_Content_Rect.left + w * (column - 1);
    const SInt32 top = c_Content_Rect.top + h * (row - 1);
    return chooserRect(top, left, top + h, left + w);
}

SInt32 New_Drawing_Pen_class::Get_Colour_Box_Mouse_Is_Over(SInt32& column, SInt32& row) const
{
    column = row = 0;
    if (!c_Window)
        return 0;
    Point mouse{};
    GetGlobalMouse(&mouse);
    Rect content{};
    std::ignore = GetWindowBounds(c_Window, kWindowContentRgn, &content);
    const Point local{static_cast<SInt16>(mouse.v - content.top), static_cast<SInt16>(mouse.h - content.left)};
    for (SInt32 c = 1; c <= c_Columns; ++c)
        for (SInt32 r = 1; r <= c_Rows; ++r)
            if (PtInRect__64(local, Get_Rect_for_colour_box(c, r))) {
                column = c;
                row = r;
                return 0;
            }
    return 0;
}

SInt32 New_Drawing_Pen_class::Frame_Colour_Box(SInt32 column, SInt32 row)
{
    if (column < 1 || row < 1 || !c_Window)
        return 0;
    const Rect box = Get_Rect_for_colour_box(column, row);
    const Rect inner = chooserRect(box.top, box.left, box.bottom + 1, box.right + 1);
    const PortDrawing drawing(c_Window);
    if (!drawing.context())
        return 0;
    drawing.frame(inner, kChooserBlack);
    drawing.frame(insetBy(inner, -1), kChooserWhite);
    drawing.frame(insetBy(inner, -2), kChooserBlack);
    return 0;
}

void New_Drawing_Pen_class::Draw_Colours_and_Boxes()
{
    if (!c_Window)
        return;
    {
        const PortDrawing drawing(c_Window);
        if (!drawing.context())
            return;
        drawing.paint(Port_Rect(c_Window), kGridLine);
        for (SInt32 c = 1; c <= c_Columns; ++c)
            for (SInt32 r = 1; r <= c_Rows; ++r) {
                const Rect box = Get_Rect_for_colour_box(c, r);
                drawing.paint(box, Colour_of_Box(c, r));
                drawing.frame(chooserRect(box.top, box.left, box.bottom + 1, box.right + 1), kGridLine);
            }
        if (c_Preselected_Column > 0 && c_Preselected_Row > 0) {
            const Rect box = Get_Rect_for_colour_box(c_Preselected_Column, c_Preselected_Row);
            const SInt32 h = (box.left + box.right) / 2;
            const SInt32 v = (box.top + box.bottom) / 2;
            drawing.paint(chooserRect(v - 1, h - 1, v + 2, h + 2), kChooserBlack);
            drawing.paint(chooserRect(v, h, v + 1, h + 1), kChooserWhite);
        }
        if (c_Previous_Column > 0 && c_Previous_Row > 0 && c_Previous_Column <= c_Columns && c_Previous_Row <= c_Rows) {
            const Rect box = insetBy(Get_Rect_for_colour_box(c_Previous_Column, c_Previous_Row), 1);
            const SInt32 span = std::min(box.right - box.left, box.bottom - box.top);
            for (SInt32 d = 0; d < span; ++d)
                for (SInt32 h : {box.left + d, box.right - 1 - d})
                    drawing.paint(chooserRect(box.top + d, h, box.top + d + 1, h + 1), kChooserBlack);
        }
    }
    Frame_Colour_Box(c_Framed_Column, c_Framed_Row);
    if (!c_Label_Window || c_No_Label)
        return;
    const PortDrawing label(c_Label_Window);
    if (!label.context())
        return;
    const Rect port = Port_Rect(c_Label_Window);
    label.paint(port, kChooserWhite);
    if (c_Framed_Column < 1 || c_Framed_Row < 1)
        return;
    const std::string text = std::to_string(c_Framed_Column) + "," + std::to_string(c_Rows - c_Framed_Row + 1);
    const CFRef<CFStringRef> shown = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
    const CGTextMetrics metrics = CGTextMeasure(shown.get(), labelStyle());
    label.text(shown.get(), 1, port.top + metrics.ascent + 1, kChooserBlack, kLabelTextSize, false);
}

SInt32 New_Drawing_Pen_class::Handle_Mouse_Over_Choose_Color_Box()
{
    SInt32 column = 0;
    SInt32 row = 0;
    Get_Colour_Box_Mouse_Is_Over(column, row);
    const bool inside = column > 0;
    if (!inside) {
        column = c_Preselected_Column;
        row = c_Preselected_Row;
    }
    if (c_Window && c_Outside != !inside)
        std::ignore = SetWindowAlpha(c_Window, inside ? 1.0f : kFadedAlpha);
    c_Outside = inside ? 0 : 1;
    if (column == c_Chosen_Column && row == c_Chosen_Row)
        return 0;
    c_Chosen_Column = c_Framed_Column = column;
    c_Chosen_Row = c_Framed_Row = row;
    if (column > 0 && row > 0) {
        c_Chosen_Colour = Colour_of_Box(column, row);
        g_last_X_Colour_Picker_box_used_previous_time = column;
        g_last_Y_Colour_Picker_box_used_previous_time = row;
    }
    Draw_Colours_and_Boxes();
    Flush_Window_Port(c_Window);
    if (c_Label_Window)
        Flush_Window_Port(c_Label_Window);
    return 1;
}
