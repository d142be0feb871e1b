#include "ui/colour_box_chooser.h"

#include "platform/appkit/window.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/quickdraw.h"
#include "ui/best_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

SInt32 g_last_X_Colour_Picker_box_used_previous_time = 0;
SInt32 g_last_Y_Colour_Picker_box_used_previous_time = 0;

namespace {

constexpr float kFadedAlpha = 0.9f;

UInt16 channel(double value)
{
    return static_cast<UInt16>(std::lround(std::clamp(value, 0.0, 1.0) * 65535));
}

// Hue 0..1 at lightness 0..1, full saturation.
RGBColor fromHueLightness(double hue, double lightness)
{
    const double chroma = (1 - std::abs(2 * lightness - 1));
    const auto part = [&](double n) {
        const double k = std::fmod(n + hue * 12, 12);
        return lightness - chroma / 2 * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
    };
    return {channel(part(0)), channel(part(8)), channel(part(4))};
}

long distance(const RGBColor& a, const RGBColor& b)
{
    return std::labs(long{a.red} - b.red) + std::labs(long{a.green} - b.green) + std::labs(long{a.blue} - b.blue);
}

}  // namespace

New_Drawing_Pen_class::New_Drawing_Pen_class(SInt32 columns, SInt32 rows, SInt32 box_size, const RGBColor& preselected,
                                             Point top_left) :
    c_Columns(std::max<SInt32>(columns, 1)),
    c_Rows(std::max<SInt32>(rows, 1)),
    c_Box_Size(std::max<SInt32>(box_size, 1)),
    c_Previous_Column(g_last_X_Colour_Picker_box_used_previous_time),
    c_Previous_Row(g_last_Y_Colour_Picker_box_used_previous_time)
{
    Nearest_Box(preselected, c_Preselected_Column, c_Preselected_Row);
    const Rect bounds{top_left.v, top_left.h, static_cast<SInt16>(top_left.v + c_Rows * c_Box_Size + 1),
                      static_cast<SInt16>(top_left.h + c_Columns * c_Box_Size + 1)};
    if (CreateNewWindow(kHelpWindowClass, kWindowNoTitleBarAttribute, &bounds, &c_Window) != noErr)
        c_Window = nullptr;
    if (!c_Window)
        return;
    WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(NSWindow::fromWindowRef(c_Window), c_Window);
    ShowWindow(c_Window);
    Draw_Colours_and_Boxes();
}

New_Drawing_Pen_class::~New_Drawing_Pen_class()
{
    if (c_Window && IsValidWindowPtr(c_Window))
        DisposeWindow(c_Window);
}

RGBColor New_Drawing_Pen_class::Colour_of_Box(SInt32 column, SInt32 row) const
{
    const double across = c_Columns > 1 ? double(column - 1) / (c_Columns - 1) : 0;
    if (row <= 1)
        return {channel(1 - across), channel(1 - across), channel(1 - across)};
    const double down = c_Rows > 2 ? double(row - 2) / (c_Rows - 2) : 0.5;
    return fromHueLightness(double(column - 1) / c_Columns, 0.85 - 0.7 * down);
}

void New_Drawing_Pen_class::Nearest_Box(const RGBColor& colour, SInt32& column, SInt32& row) const
{
    long best = -1;
    for (SInt32 r = 1; r <= c_Rows; ++r)
        for (SInt32 c = 1; c <= c_Columns; ++c)
            if (const long d = distance(colour, Colour_of_Box(c, r)); best < 0 || d < best) {
                best = d;
                column = c;
                row = r;
            }
}

void New_Drawing_Pen_class::Draw_Colours_and_Boxes()
{
    if (!c_Window)
        return;
    GrafPtr saved = nullptr;
    GetPort(&saved);
    SetPortWindowPort(c_Window);
    for (SInt32 r = 1; r <= c_Rows; ++r)
        for (SInt32 c = 1; c <= c_Columns; ++c) {
            const Rect box{static_cast<SInt16>((r - 1) * c_Box_Size), static_cast<SInt16>((c - 1) * c_Box_Size),
                           static_cast<SInt16>(r * c_Box_Size + 1), static_cast<SInt16>(c * c_Box_Size + 1)};
            const RGBColor colour = Colour_of_Box(c, r);
            RGBForeColor(&colour);
            PaintRect(&box);
            const RGBColor grid{30000, 30000, 30000};
            RGBForeColor(&grid);
            FrameRect(&box);
        }
    if (c_Chosen_Column > 0 && c_Chosen_Row > 0) {
        Rect mark{static_cast<SInt16>((c_Chosen_Row - 1) * c_Box_Size),
                  static_cast<SInt16>((c_Chosen_Column - 1) * c_Box_Size),
                  static_cast<SInt16>(c_Chosen_Row * c_Box_Size + 1),
                  static_cast<SInt16>(c_Chosen_Column * c_Box_Size + 1)};
        const RGBColor black{0, 0, 0};
        const RGBColor white{65535, 65535, 65535};
        RGBForeColor(&black);
        FrameRect(&mark);
        mark = Rect{static_cast<SInt16>(mark.top + 1), static_cast<SInt16>(mark.left + 1),
                    static_cast<SInt16>(mark.bottom - 1), static_cast<SInt16>(mark.right - 1)};
        RGBForeColor(&white);
        FrameRect(&mark);
    }
    SetPort(saved);
}

SInt32 New_Drawing_Pen_class::Handle_Mouse_Over_Choose_Color_Box()
{
    Point mouse{};
    GetGlobalMouse(&mouse);
    Rect content{};
    if (c_Window)
        GetWindowBounds(c_Window, kWindowContentRgn, &content);
    const SInt32 h = mouse.h - content.left;
    const SInt32 v = mouse.v - content.top;
    const bool inside = c_Window && h >= 0 && v >= 0 && h < c_Columns * c_Box_Size && v < c_Rows * c_Box_Size;
    const SInt32 column = inside ? h / c_Box_Size + 1 : c_Preselected_Column;
    const SInt32 row = inside ? v / c_Box_Size + 1 : c_Preselected_Row;
    if (c_Window && c_Outside != !inside)
        SetWindowAlpha(c_Window, inside ? 1.0f : kFadedAlpha);
    c_Outside = inside ? 0 : 1;
    if (column == c_Chosen_Column && row == c_Chosen_Row)
        return 0;
    c_Chosen_Column = column;
    c_Chosen_Row = row;
    if (column > 0 && row > 0) {
        c_Chosen_Colour = Colour_of_Box(column, row);
        g_last_X_Colour_Picker_box_used_previous_time = column;
        g_last_Y_Colour_Picker_box_used_previous_time = row;
    }
    Draw_Colours_and_Boxes();
    return 1;
}
