// The two scroll bars of a sheet window: where they lie, what they show of the grid, how they are
// drawn into the window's backing image and how a press on them scrolls.
#include "spread_sheet.h"

#include "core/drawing_host.h"
#include "core/time.h"
#include "core/window_services.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/events.h"
#include "ui/port_accessors.h"
#include "ui/port_drawing.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr SInt32 kArrowLength = 15;
constexpr SInt32 kSmallestThumb = 16;
constexpr double kFirstRepeatDelay = 0.3;
constexpr double kRepeatDelay = 0.05;
constexpr RGBColor kTrackColour{60000, 60000, 60000};
constexpr RGBColor kArrowBoxColour{54000, 54000, 54000};
constexpr RGBColor kThumbColour{36000, 36000, 37500};
constexpr RGBColor kEdgeColour{42000, 42000, 42000};
constexpr RGBColor kArrowColour{16000, 16000, 16000};

SInt16 barS16(SInt32 value)
{
    return static_cast<SInt16>(std::clamp<SInt32>(value, -32000, 32000));
}

bool barContains(const Rect& r, Point p)
{
    return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

SInt32 barAlong(Point p, bool vertical)
{
    return vertical ? p.v : p.h;
}

// The bar's start and end along its length.
SInt32 barStart(const Rect& bar, bool vertical)
{
    return vertical ? bar.top : bar.left;
}

SInt32 barEnd(const Rect& bar, bool vertical)
{
    return vertical ? bar.bottom : bar.right;
}

void fillTriangle(const PortDrawing& drawing, const Rect& box, SInt16 part, bool vertical)
{
    CGContextRef context = drawing.context();
    const CGFloat H = drawing.height();
    const CGFloat cx = (box.left + box.right) / 2.0;
    const CGFloat cy = H - (box.top + box.bottom) / 2.0;
    const CGFloat r = 4;
    const bool towardsStart = part == kSheetScrollUpArrow;
    CGContextSetRGBFillColor(context, kArrowColour.red / 65535.0, kArrowColour.green / 65535.0,
                             kArrowColour.blue / 65535.0, 1);
    CGContextBeginPath(context);
    if (vertical) {
        const CGFloat tip = towardsStart ? cy + r : cy - r;
        const CGFloat base = towardsStart ? cy - r : cy + r;
        CGContextMoveToPoint(context, cx, tip);
        CGContextAddLineToPoint(context, cx - r, base);
        CGContextAddLineToPoint(context, cx + r, base);
    } else {
        const CGFloat tip = towardsStart ? cx - r : cx + r;
        const CGFloat base = towardsStart ? cx + r : cx - r;
        CGContextMoveToPoint(context, tip, cy);
        CGContextAddLineToPoint(context, base, cy - r);
        CGContextAddLineToPoint(context, base, cy + r);
    }
    CGContextClosePath(context);
    CGContextFillPath(context);
}

}  // namespace

Rect SPREAD_SHEET_class__::Get_Rect_Vertical_scroll_bar() const
{
    const Rect port = window_ref ? Port_Rect(window_ref) : Rect{0, 0, 600, 800};
    return {barS16(c_Ribbon_Height + 1), barS16(port.right - 15), barS16(port.bottom - 14), barS16(port.right + 1)};
}

Rect SPREAD_SHEET_class__::Get_Rect_Horizontal_scroll_bar() const
{
    const Rect port = window_ref ? Port_Rect(window_ref) : Rect{0, 0, 600, 800};
    return {barS16(port.bottom - 15), -1, barS16(port.bottom + 1), barS16(port.right - 14)};
}

SInt32 SPREAD_SHEET_class__::Scroll_Bar_Maximum(bool vertical) const
{
    const Rect content = Get_Content_Display_Rect();
    if (vertical)
        return std::max<SInt32>(0, Get_Overall_Height_of_Output_Display() - (content.bottom - content.top));
    return std::max<SInt32>(0, Get_Overall_Width_of_Output_Display() - (content.right - content.left));
}

SInt32 SPREAD_SHEET_class__::Scroll_Bar_Value(bool vertical) const
{
    return std::clamp<SInt32>(vertical ? -c_Vertical_Offset : -c_Horizontal_Offset, 0, Scroll_Bar_Maximum(vertical));
}

void SPREAD_SHEET_class__::Set_Scroll_Bar_Value(bool vertical, SInt32 value)
{
    const SInt32 offset = -std::clamp<SInt32>(value, 0, Scroll_Bar_Maximum(vertical));
    SInt32& current = vertical ? c_Vertical_Offset : c_Horizontal_Offset;
    if (current == offset)
        return;
    current = offset;
    Update_Destination_and_View_rects_for_all_MLTE_objects(0, 1);
    Draw_Content_();
}

void SPREAD_SHEET_class__::Scroll_Bar_Thumb(bool vertical, SInt32& start, SInt32& length) const
{
    const Rect bar = vertical ? Get_Rect_Vertical_scroll_bar() : Get_Rect_Horizontal_scroll_bar();
    const SInt32 track = std::max<SInt32>(0, barEnd(bar, vertical) - barStart(bar, vertical) - 2 * kArrowLength);
    const SInt32 maximum = Scroll_Bar_Maximum(vertical);
    const Rect content = Get_Content_Display_Rect();
    const double visible = std::max(1, vertical ? content.bottom - content.top : content.right - content.left);
    length = std::min<SInt32>(track, std::max<SInt32>(kSmallestThumb, static_cast<SInt32>(track * visible / (visible + maximum))));
    const SInt32 room = track - length;
    start = barStart(bar, vertical) + kArrowLength +
            (maximum > 0 ? static_cast<SInt32>(std::lround(static_cast<double>(room) * Scroll_Bar_Value(vertical) / maximum)) : 0);
}

SInt16 SPREAD_SHEET_class__::Scroll_Bar_Part_at(Point local, bool& vertical) const
{
    for (const bool v : {true, false}) {
        const Rect bar = v ? Get_Rect_Vertical_scroll_bar() : Get_Rect_Horizontal_scroll_bar();
        if (!barContains(bar, local))
            continue;
        vertical = v;
        const SInt32 at = barAlong(local, v);
        if (at < barStart(bar, v) + kArrowLength)
            return kSheetScrollUpArrow;
        if (at >= barEnd(bar, v) - kArrowLength)
            return kSheetScrollDownArrow;
        if (Scroll_Bar_Maximum(v) == 0)
            return 0;
        SInt32 start = 0, length = 0;
        Scroll_Bar_Thumb(v, start, length);
        if (at < start)
            return kSheetScrollPageUp;
        if (at >= start + length)
            return kSheetScrollPageDown;
        return kSheetScrollThumb;
    }
    return 0;
}

// Drawn by Draw_Content_ after the grid.
void SPREAD_SHEET_class__::Draw_Scroll_Bars()
{
    if (!window_ref || c_Drawing_Suspended || c_Print_Context)
        return;
    PortDrawing drawing(window_ref);
    if (!drawing.context())
        return;
    const Rect port = Port_Rect(window_ref);
    for (const bool vertical : {true, false}) {
        const Rect bar = vertical ? Get_Rect_Vertical_scroll_bar() : Get_Rect_Horizontal_scroll_bar();
        drawing.paint(bar, kTrackColour);
        drawing.frame(bar, kEdgeColour);
        const auto box = [&](SInt32 from) {
            return vertical ? Rect{barS16(from), bar.left, barS16(from + kArrowLength), bar.right}
                            : Rect{bar.top, barS16(from), bar.bottom, barS16(from + kArrowLength)};
        };
        const Rect first = box(barStart(bar, vertical));
        const Rect last = box(barEnd(bar, vertical) - kArrowLength);
        for (const auto& [arrow, part] : {std::pair{first, kSheetScrollUpArrow}, std::pair{last, kSheetScrollDownArrow}}) {
            drawing.paint(arrow, kArrowBoxColour);
            drawing.frame(arrow, kEdgeColour);
            fillTriangle(drawing, arrow, part, vertical);
        }
        if (Scroll_Bar_Maximum(vertical) == 0)
            continue;   // everything is in view: no thumb
        SInt32 start = 0, length = 0;
        Scroll_Bar_Thumb(vertical, start, length);
        const Rect thumb = vertical ? Rect{barS16(start), barS16(bar.left + 3), barS16(start + length), barS16(bar.right - 4)}
                                    : Rect{barS16(bar.top + 3), barS16(start), barS16(bar.bottom - 4), barS16(start + length)};
        drawing.paint(thumb, kThumbColour);
    }
    // The corner between the bars.
    drawing.paint({barS16(port.bottom - 15), barS16(port.right - 15), port.bottom, port.right}, kTrackColour);
}

bool SPREAD_SHEET_class__::Handle_Click_In_Scroll_Bars(Point local)
{
    bool vertical = true;
    const Rect bar = Get_Rect_Vertical_scroll_bar();
    const Rect across = Get_Rect_Horizontal_scroll_bar();
    if (!barContains(bar, local) && !barContains(across, local))
        return false;
    const SInt16 part = Scroll_Bar_Part_at(local, vertical);
    if (part)
        Track_Scroll_Bar(vertical, part, local);
    return true;
}

void SPREAD_SHEET_class__::Track_Scroll_Bar(bool vertical, SInt16 part, Point local)
{
    const WindowRef window = window_ref;
    const auto mouse = [window] {
        Point where{};
        GetGlobalMouse(&where);
        GlobalToLocal_64_32(where, NSWindow::fromWindowRef(window));
        return where;
    };
    if (part == kSheetScrollThumb) {
        SInt32 start = 0, length = 0;
        Scroll_Bar_Thumb(vertical, start, length);
        const SInt32 grab = barAlong(local, vertical) - start;
        const Rect bar = vertical ? Get_Rect_Vertical_scroll_bar() : Get_Rect_Horizontal_scroll_bar();
        const SInt32 room = barEnd(bar, vertical) - barStart(bar, vertical) - 2 * kArrowLength - length;
        while (Button_OSX() && IsValidWindowPtr(window)) {
            if (room <= 0)
                continue;
            const SInt32 first = barAlong(mouse(), vertical) - grab - barStart(bar, vertical) - kArrowLength;
            Set_Scroll_Bar_Value(vertical, static_cast<SInt32>(std::lround(static_cast<double>(first) *
                                                                           Scroll_Bar_Maximum(vertical) / room)));
        }
        return;
    }
    const auto step = [this, vertical, part] {
        const bool towardsStart = part == kSheetScrollUpArrow || part == kSheetScrollPageUp;
        const SInt32 page = part == kSheetScrollPageUp || part == kSheetScrollPageDown;
        if (vertical)
            Scroll_UP_DOWN(!towardsStart, page);
        else
            Scroll_LEFT_RIGHT(towardsStart, page);
    };
    step();
    double next = Secs() + kFirstRepeatDelay;
    while (Button_OSX() && IsValidWindowPtr(window)) {
        if (Secs() < next)
            continue;
        next = Secs() + kRepeatDelay;
        bool over_vertical = vertical;
        if (Scroll_Bar_Part_at(mouse(), over_vertical) == part && over_vertical == vertical)
            step();
    }
}
